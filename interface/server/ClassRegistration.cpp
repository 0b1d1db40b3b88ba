#include "interface/server/ClassRegistration.h"

#include "platform/core/Exception.h"
#include "platform/registry/Registry.h"

namespace jx::jxinterface {

namespace {

class ClassesKeys {
public:
    explicit ClassesKeys(bool perUser)
        : FRegistry(KEY_ALL_ACCESS), FPrefix(perUser ? QStringLiteral("\\Software\\Classes\\") : QStringLiteral("\\")) {
        FRegistry.SetRootKey(perUser ? HKEY_CURRENT_USER : HKEY_CLASSES_ROOT);
    }

    void write(const QString& key, const QString& valueName, const QString& data) {
        if (!FRegistry.OpenKey(FPrefix + key, true))
            throw jx::Exception(QStringLiteral("注册表项无法写入：") + key);
        FRegistry.WriteString(valueName, data);
        FRegistry.CloseKey();
    }

    void remove(const QString& key) {
        if (!FRegistry.KeyExists(FPrefix + key)) return;
        if (!FRegistry.DeleteKey(FPrefix + key)) throw jx::Exception(QStringLiteral("注册表项无法删除：") + key);
    }

private:
    TRegistry FRegistry;
    QString FPrefix;
};

QString classKey(const ClassRegistration& e) { return QStringLiteral("CLSID\\") + guidToString(e.classId); }

} // namespace

void ClassRegistry::Register(const ClassRegistration& e) const {
    ClassesKeys keys(FPerUser);
    const QString clsid = guidToString(e.classId);
    const QString key = classKey(e);
    keys.write(key, QString(), e.description);
    keys.write(key + QStringLiteral("\\InprocServer32"), QString(), e.serverFile);
    keys.write(key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"), e.threadingModel);
    keys.write(e.progId, QString(), e.description);
    keys.write(e.progId + QStringLiteral("\\Clsid"), QString(), clsid);
    keys.write(key + QStringLiteral("\\ProgID"), QString(), e.progId);
    keys.write(key + QStringLiteral("\\Version"), QString(),
               QString::number(e.majorVersion) + u'.' + QString::number(e.minorVersion));
    keys.write(key + QStringLiteral("\\TypeLib"), QString(), guidToString(e.libId));
}

void ClassRegistry::Unregister(const ClassRegistration& e) const {
    ClassesKeys keys(FPerUser);
    const QString key = classKey(e);
    keys.remove(key + QStringLiteral("\\TypeLib"));
    keys.remove(key + QStringLiteral("\\Version"));
    keys.remove(key + QStringLiteral("\\ProgID"));
    keys.remove(e.progId + QStringLiteral("\\Clsid"));
    keys.remove(e.progId);
    keys.remove(key + QStringLiteral("\\InprocServer32"));
    keys.remove(key);
}

} // namespace jx::jxinterface
