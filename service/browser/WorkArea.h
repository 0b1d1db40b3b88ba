#pragma once
#include <QRect>

namespace jx::service {

// The desktop's work area: the primary screen without its panels and docks.
// Empty when there is no screen.
QRect DesktopWorkArea();

} // namespace jx::service
