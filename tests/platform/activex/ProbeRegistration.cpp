#include "tests/platform/activex/ProbeRegistration.h"

#include "platform/com/Guid.h"

namespace jx::test {

namespace {

void registerClass(const QString& progId, const com::CLSID& clsid) {
    const QString id = com::guidToString(clsid);
    const QString key = QStringLiteral("CLSID\\") + id;
    RegistrySandbox::writeString(HKEY_CLASSES_ROOT, key, QString(), progId);
    RegistrySandbox::writeString(HKEY_CLASSES_ROOT, key + QStringLiteral("\\InprocServer32"), QString(), kProbeLibrary);
    RegistrySandbox::writeString(HKEY_CLASSES_ROOT, key + QStringLiteral("\\InprocServer32"),
                                 QStringLiteral("ThreadingModel"), QStringLiteral("Apartment"));
    RegistrySandbox::writeString(HKEY_CLASSES_ROOT, key + QStringLiteral("\\ProgID"), QString(), progId);
    RegistrySandbox::writeString(HKEY_CLASSES_ROOT, progId, QString(), progId);
    RegistrySandbox::writeString(HKEY_CLASSES_ROOT, progId + QStringLiteral("\\Clsid"), QString(), id);
}

} // namespace

void RegisterProbeServer() {
    registerClass(QString::fromUtf16(probe::kProbeProgId), probe::CLSID_JxProbe);
    registerClass(QString::fromUtf16(probe::kUnsafeProgId), probe::CLSID_JxUnsafe);
}

} // namespace jx::test
