#include "platform/com/ComError.h"

#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"

namespace jx::com {

QString systemErrorText(HRESULT code) {
    switch (code) {
    case E_NOTIMPL: return QStringLiteral("Not implemented");
    case E_NOINTERFACE: return QStringLiteral("No such interface supported");
    case E_POINTER: return QStringLiteral("Invalid pointer");
    case E_ABORT: return QStringLiteral("Operation aborted");
    case E_FAIL: return QStringLiteral("Unspecified error");
    case E_UNEXPECTED: return QStringLiteral("Catastrophic failure");
    case E_ACCESSDENIED: return QStringLiteral("Access is denied");
    case E_OUTOFMEMORY: return QStringLiteral("Not enough memory resources are available to complete this operation");
    case E_INVALIDARG: return QStringLiteral("The parameter is incorrect");
    case CLASS_E_NOAGGREGATION: return QStringLiteral("Class does not support aggregation (or class object is remote)");
    case CLASS_E_CLASSNOTAVAILABLE: return QStringLiteral("ClassFactory cannot supply requested class");
    case REGDB_E_CLASSNOTREG: return QStringLiteral("Class not registered");
    case CO_E_CLASSSTRING: return QStringLiteral("Invalid class string");
    case CO_E_DLLNOTFOUND: return QStringLiteral("DLL for class not found");
    case CO_E_ERRORINDLL: return QStringLiteral("Error in the DLL");
    case MK_E_UNAVAILABLE: return QStringLiteral("Operation unavailable");
    case DISP_E_MEMBERNOTFOUND: return QStringLiteral("Member not found");
    case DISP_E_PARAMNOTFOUND: return QStringLiteral("Parameter not found");
    case DISP_E_TYPEMISMATCH: return QStringLiteral("Type mismatch");
    case DISP_E_UNKNOWNNAME: return QStringLiteral("Unknown name");
    case DISP_E_NONAMEDARGS: return QStringLiteral("No named arguments");
    case DISP_E_BADVARTYPE: return QStringLiteral("Bad variable type");
    case DISP_E_EXCEPTION: return QStringLiteral("Exception occurred");
    case DISP_E_OVERFLOW: return QStringLiteral("Out of present range");
    case DISP_E_BADINDEX: return QStringLiteral("Invalid index");
    case DISP_E_BADPARAMCOUNT: return QStringLiteral("Invalid number of parameters");
    case DISP_E_PARAMNOTOPTIONAL: return QStringLiteral("Parameter not optional");
    case CONNECT_E_NOCONNECTION: return QStringLiteral("No connection for this connection ID");
    case CONNECT_E_ADVISELIMIT: return QStringLiteral("Limit of connections reached");
    case TYPE_E_ELEMENTNOTFOUND: return QStringLiteral("Element not found");
    case TYPE_E_LIBNOTREGISTERED: return QStringLiteral("Library not registered");
    case TYPE_E_CANTLOADLIBRARY: return QStringLiteral("Error loading type library/DLL");
    default: return {};
    }
}

void check(HRESULT code) {
    if (SUCCEEDED(code)) return;
    QString message;
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.out()) == S_OK && info) {
        Bstr description;
        if (SUCCEEDED(info->GetDescription(description.out()))) message = description.toQString();
    }
    if (message.isEmpty()) message = systemErrorText(code);
    if (message.isEmpty()) message = QString::asprintf("OLE error %.8X", static_cast<unsigned>(code));
    throw ComError(code, message);
}

} // namespace jx::com
