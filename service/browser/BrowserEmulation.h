#pragma once
#include <QString>

namespace jx::service {

// Writes the browser emulation value of the running program (HKCU, named by
// its file name) as the set-up does. A key that cannot be opened does
// nothing; a failed write shows "修改IE兼容失败！" with the reason.
void SetBrowserEmulation();

} // namespace jx::service
