#pragma once
// Running a top-level window the way the service's windows expect.
class QWidget;

namespace jx::service {

// Shows the window application-modal and returns once it has been closed or
// destroyed, or the application is quitting.
void RunModal(QWidget& window);

// Ends the application's message loop once the window has been closed (a
// close that the window refuses leaves it running). The application does not
// quit on its own when its last window closes: the tray window lives hidden,
// and a box closed meanwhile must not end the service.
void QuitWhenClosed(QWidget& window);

} // namespace jx::service
