#include "service/setup/AutoRunAndIEFeatures.h"

#include "platform/registry/Registry.h"
#include "service/setup/ProgramLocation.h"
#include "service/setup/RegistryPaths.h"
#include "service/setup/SetupLog.h"
#include "service/setup/TextConversion.h"

namespace jx::service {

namespace {

void writeAutostart(const QString& title, const QString& exeName) {
    try {
        TRegistry reg(kSetupAccess);
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        if (reg.OpenKey(kRunKey, true)) reg.WriteString(title, exeName);
    } catch (const std::exception& e) {
        LogSetupFailure(QStringLiteral("添加自启动失败！"), e);
    }
}

void writeBrowserEmulation(const QString& exeFile) {
    try {
        TRegistry reg(kSetupAccess);
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (reg.OpenKey(kBrowserEmulationKey, true)) {
            const std::int32_t value = GetIEEmulationValue();
            reg.WriteInteger(exeFile, value);
        }
    } catch (const std::exception& e) {
        LogSetupFailure(QStringLiteral("修改IE兼容失败！"), e);
    }
}

void writeWebSocketConnections(const QString& exeFile) {
    try {
        TRegistry reg(kSetupAccess);
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (reg.OpenKey(kWebSocketConnectionsKey, true)) {
            reg.WriteInteger(exeFile, kWebSocketConnectionsPerServer);
            reg.WriteInteger(kBrowserProcessName, kWebSocketConnectionsPerServer);
        }
    } catch (const std::exception& e) {
        LogSetupFailure(QStringLiteral("设置FEATURE_WEBSOCKET_MAXCONNECTIONSPERSERVER失败！"), e);
    }
}

} // namespace

void SetAutoRunAndIEFeatures(const QString& Title, const QString& ExeName) {
    writeAutostart(Title, ExeName);
    // The feature values name the process that runs, whatever path was passed.
    const QString exeFile = ExecutableFileName(RunningExecutablePath());
    writeBrowserEmulation(exeFile);
    writeWebSocketConnections(exeFile);
}

std::int32_t GetIEEmulationValue() {
    QString version;
    {
        // Asks for write access like every set-up key: without it (HKLM of
        // an ordinary user) no version is read.
        TRegistry reg(kSetupAccess);
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        if (reg.OpenKey(kInternetExplorerKey, true))
            version = reg.ReadString(reg.ValueExists(QStringLiteral("svcVersion")) ? QStringLiteral("svcVersion")
                                                                                  : QStringLiteral("Version"));
    }
    const qsizetype dot = version.indexOf(QLatin1Char('.'));
    if (dot <= 0) return 10000;
    switch (StrToInt(version.left(dot))) {
    case 7: return 7000;
    case 8: return 8000;
    case 9: return 9000;
    default: return 10000;  // 10, and 11 keeps the IE 10 mode
    }
}

} // namespace jx::service
