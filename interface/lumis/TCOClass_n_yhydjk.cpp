#include "interface/lumis/TCOClass_n_yhydjk.h"

#include "platform/com/ComError.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/Guid.h"
#include "platform/com/Runtime.h"

namespace jx::jxinterface {

namespace {

QString systemTextOrCode(HRESULT code) {
    const QString text = systemErrorText(code);
    return text.isEmpty() ? QString::asprintf("OLE error %.8X", static_cast<unsigned>(code)) : text;
}

// The description the component left, without trailing blanks, control
// characters and full stops; the system's text when it left none.
QString failureDescription(HRESULT code) {
    QString description;
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.out()) == S_OK && info) {
        Bstr text;
        if (SUCCEEDED(info->GetDescription(text.out()))) description = text.toQString();
    }
    qsizetype end = description.size();
    while (end > 0 && (description[end - 1].unicode() <= 32 || description[end - 1] == u'.')) --end;
    description.truncate(end);
    return description.isEmpty() ? systemTextOrCode(code) : description;
}

} // namespace

In_yhydjk& TCOClass_n_yhydjk::DefaultInterface() {
    if (FIntf) return *FIntf.get();
    ComPtr<IUnknown> object;
    if (FAILED(GetActiveObject(CLASS_n_yhydjk, nullptr, object.out())) || !object) {
        const HRESULT hr = CoCreateInstance(CLASS_n_yhydjk, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                            IID_IUnknown, object.outVoid());
        if (FAILED(hr))
            throw ComError(hr, QStringLiteral("%1, ClassID: %2").arg(systemTextOrCode(hr), guidToString(CLASS_n_yhydjk)));
    }
    ComPtr<In_yhydjk> intf = object.query<In_yhydjk>(IID_In_yhydjk);
    if (!intf) throw jx::Exception(QStringLiteral("Interface not supported"));
    FIntf = std::move(intf);
    return *FIntf.get();
}

Variant TCOClass_n_yhydjk::Call(In_yhydjkMethod method, BSTR as_send) {
    In_yhydjk& intf = DefaultInterface();
    Variant as_return;
    // A description left over from an earlier failure is not this call's.
    SetErrorInfo(0, nullptr);
    const HRESULT hr = (intf.*method)(as_send, as_return.get());
    if (FAILED(hr)) throw ComError(hr, failureDescription(hr));
    return as_return;
}

} // namespace jx::jxinterface
