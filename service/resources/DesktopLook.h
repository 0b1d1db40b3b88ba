#pragma once
// What every window of the service shares, set once the application exists:
// the program's icon on every window, the mapped Windows font families, and
// message boxes and menus in 微软雅黑 as the system draws them on Chinese
// Windows.
namespace jx::service {

void PrepareDesktopLook();

} // namespace jx::service
