#include "service/setup/PopupBlocker.h"

#include "platform/registry/Registry.h"
#include "service/setup/RegistryPaths.h"
#include "service/setup/SetupLog.h"

namespace jx::service {

void DisablePopupBlocker() {
    try {
        TRegistry reg(kSetupAccess);
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (reg.OpenKey(kNewWindowsKey, true)) reg.WriteInteger(QStringLiteral("PopupMgr"), 0);
    } catch (const std::exception& e) {
        LogSetupFailure(QStringLiteral("关闭弹出阻止失败！"), e);
    }
}

} // namespace jx::service
