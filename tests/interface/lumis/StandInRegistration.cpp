#include "tests/interface/lumis/StandInRegistration.h"

#include "interface/lumis/In_yhydjk.h"
#include "tests/service/support/RegistrySandbox.h"

namespace jx::test {

void RegisterStandIn() {
    const QString key = QStringLiteral("CLSID\\") + com::guidToString(jxinterface::CLASS_n_yhydjk);
    RegistrySandbox::writeString(HKEY_CLASSES_ROOT, key, QString(), QStringLiteral("n_yhydjk"));
    RegistrySandbox::writeString(HKEY_CLASSES_ROOT, key + QStringLiteral("\\InprocServer32"), QString(), kStandInLibrary);
    RegistrySandbox::writeString(HKEY_CLASSES_ROOT, key + QStringLiteral("\\InprocServer32"),
                                 QStringLiteral("ThreadingModel"), QStringLiteral("Apartment"));
}

ErrorInfoText TakeErrorInfo() {
    ErrorInfoText text;
    com::ComPtr<com::IErrorInfo> info;
    if (com::GetErrorInfo(0, info.out()) != com::S_OK || !info) return text;
    com::Bstr description, source;
    info->GetDescription(description.out());
    info->GetSource(source.out());
    text.description = description.toQString();
    text.source = source.toQString();
    return text;
}

} // namespace jx::test
