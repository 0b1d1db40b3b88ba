#pragma once
class QWidget;

namespace jx::service {

// Shows the window without activating it, then raises and activates it even
// when another window is active. True when it became the active window.
bool ForceForegroundWindow(QWidget* Window);

} // namespace jx::service
