#include "platform/activex/CallFailure.h"

#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"

namespace jx::activex {

using namespace jx::com;

namespace {

QString hostText(HRESULT code) {
    switch (code) {
    case DISP_E_UNKNOWNNAME:
    case DISP_E_MEMBERNOTFOUND:
        return kNoSuchMember;
    case DISP_E_TYPEMISMATCH:
        return QStringLiteral("Type mismatch");
    case DISP_E_BADPARAMCOUNT:
    case DISP_E_PARAMNOTOPTIONAL:
        return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case DISP_E_OVERFLOW:
        return QStringLiteral("Overflow");
    default:
        break;
    }
    QString text = systemErrorText(code);
    if (text.isEmpty())
        text = QStringLiteral("OLE error %1").arg(static_cast<quint32>(code), 8, 16, QLatin1Char('0'));
    return text;
}

QString takeDescription(EXCEPINFO* info) {
    if (!info) return {};
    if (info->pfnDeferredFillIn) info->pfnDeferredFillIn(info);
    QString description = toQString(info->bstrDescription);
    SysFreeString(std::exchange(info->bstrDescription, nullptr));
    SysFreeString(std::exchange(info->bstrSource, nullptr));
    SysFreeString(std::exchange(info->bstrHelpFile, nullptr));
    if (description.isEmpty() && info->scode != 0 && info->scode != DISP_E_EXCEPTION) {
        // Some objects only give a code; its text is the best there is.
        description = hostText(info->scode);
    }
    return description;
}

QString threadDescription() {
    ComPtr<IErrorInfo> error;
    if (GetErrorInfo(0, error.out()) != S_OK || !error) return {};
    Bstr description;
    if (FAILED(error->GetDescription(description.out()))) return {};
    return description.toQString();
}

} // namespace

QString failureText(HRESULT code, EXCEPINFO* info) {
    QString text = takeDescription(info);
    if (text.isEmpty()) text = threadDescription();
    if (text.isEmpty()) text = hostText(code);
    return text;
}

} // namespace jx::activex
