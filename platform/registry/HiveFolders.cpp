#include "platform/registry/HiveFolders.h"

#include <QDir>

namespace jx::registry {

namespace {

QString userConfigFolder() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;  // relative ones are to be ignored
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

HiveFolders HiveFolders::fromEnvironment() {
    const QString shared = qEnvironmentVariable("JX_REGISTRY_DIR");
    if (!shared.isEmpty()) return single(shared);
    return {QStringLiteral("/var/lib/jxprint/registry"), userConfigFolder() + QStringLiteral("/jxprint/registry")};
}

QString HiveFolders::fileOf(HKEY root) const {
    switch (root) {
    case HKEY_LOCAL_MACHINE: return machine + QStringLiteral("/HKLM.db");
    case HKEY_CLASSES_ROOT: return machine + QStringLiteral("/HKCR.db");
    case HKEY_CURRENT_USER: return user + QStringLiteral("/HKCU.db");
    }
    return {};
}

} // namespace jx::registry
