#pragma once
// The program's own icon (jxprint.svg, built into the program): the windows'
// icon, the tray icon and the browser shell window's title picture.
#include <QIcon>

namespace jx::service {

// The icon drawn at the sizes desktops ask for (16 to 256 pixels).
QIcon ProgramIcon();

// The application's icon; the program's own when none has been set, which
// then becomes the icon of every window.
QIcon ApplicationIcon();

} // namespace jx::service
