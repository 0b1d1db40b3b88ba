#include "service/setup/RunEnvironment.h"

#include "platform/log/Logger.h"
#include "service/setup/ComServerRegistration.h"
#include "service/setup/PopupBlocker.h"
#include "service/setup/ProgramLocation.h"
#include "service/setup/SetupLog.h"
#include "service/setup/TextConversion.h"
#include "service/setup/TrustedSites.h"

#include <QFileInfo>

namespace jx::service {

namespace {

void registerWhenPresent(const ComLibrary& library, const QString& programFolder) {
    const QString file = programFolder + QLatin1Char('/') + library.fileName;
    if (!QFileInfo(file).isFile()) return;
    const RegistrationResult result = CallDllRegisterServer(file);
    if (result.outcome == RegistrationOutcome::Registered)
        log::PostLog(log::Level::Alert, library.logName + QStringLiteral("注册成功"));
    else if (result.outcome == RegistrationOutcome::Failed)
        // A refused registration is not a success; the pages would fail to
        // create the objects later, so say why here.
        log::PostLog(log::Level::Error, library.logName + QStringLiteral("注册失败：") + HResultText(result.code));
}

} // namespace

void RunEnvironmentSteps(const QString& Address, const QString& programFolder) {
    try {
        AddTrustedSite(Address);
        DisablePopupBlocker();
        registerWhenPresent(kOstrelLibrary, programFolder);
        registerWhenPresent(kJxInterfaceLibrary, programFolder);
    } catch (const std::exception& e) {
        LogSetupFailure(QStringLiteral("配置系统运行环境时出错："), e);
    }
}

void SetupRunEnvironment(const QString& Address, const std::function<void()>& createBrowserShellWindow,
                         const QString& programFolder) {
    if (!TrimText(Address).isEmpty())
        RunEnvironmentSteps(Address,
                            programFolder.isEmpty() ? ExecutableFolder(RunningExecutablePath()) : programFolder);
    if (createBrowserShellWindow) createBrowserShellWindow();
}

} // namespace jx::service
