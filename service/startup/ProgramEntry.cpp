#include "service/startup/ProgramEntry.h"

#include "platform/desktop/MessageBox.h"
#include "platform/instance/InstanceMutex.h"
#include "service/config/NerovaIni.h"
#include "service/setup/AutoRunAndIEFeatures.h"
#include "service/setup/ProgramLocation.h"
#include "service/setup/RunEnvironment.h"
#include "service/setup/TextConversion.h"

#include <memory>

namespace jx::service {

int RunProgramEntry(const EntryHooks& hooks, const EntryPlace& place) {
    const QString executable = place.executablePath.isEmpty() ? RunningExecutablePath() : place.executablePath;

    // A mutex that cannot be made leaves the program unguarded, not stopped.
    const auto mutex = place.runtimeFolder.isEmpty()
                           ? std::make_unique<InstanceMutex>(kInstanceMutexName)
                           : std::make_unique<InstanceMutex>(kInstanceMutexName, place.runtimeFolder);
    if (!mutex->isFirstInstance()) {
        desktop::showMessageBox(kSecondInstanceText + ExecutableFileName(executable), kInformationCaption,
                                desktop::Icon::Information, desktop::Buttons::Ok);
        return 0;
    }

    if (hooks.initializeApplication) hooks.initializeApplication();

    const QString folder = ExecutableFolder(executable);
    const QString address = TrimText(NerovaIni(folder).serverAddress());
    if (!address.isEmpty()) {
        SetAutoRunAndIEFeatures(DefaultApplicationTitle(executable), executable);
        SetupRunEnvironment(address, hooks.createBrowserShellWindow, folder);
    } else {
        if (hooks.setMainFormOnTaskBar) hooks.setMainFormOnTaskBar(true);
        if (hooks.createTrayServiceWindow) hooks.createTrayServiceWindow();
    }
    return hooks.runMessageLoop ? hooks.runMessageLoop() : 0;
}

} // namespace jx::service
