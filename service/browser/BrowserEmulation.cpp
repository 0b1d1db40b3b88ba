#include "service/browser/BrowserEmulation.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "platform/registry/Registry.h"
#include "service/browser/ShellTexts.h"
#include "service/setup/AutoRunAndIEFeatures.h"
#include "service/setup/ProgramLocation.h"
#include "service/setup/RegistryPaths.h"

namespace jx::service {

void SetBrowserEmulation() {
    try {
        TRegistry reg(kSetupAccess);
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (!reg.OpenKey(kBrowserEmulationKey, true)) return;
        reg.WriteInteger(ExecutableFileName(RunningExecutablePath()), GetIEEmulationValue());
    } catch (const std::exception& e) {
        desktop::showMessageBox(kEmulationFailedPrefix + messageOf(e), kNoticeCaptionText,
                                desktop::Icon::Information);
    }
}

} // namespace jx::service
