#include "platform/activex/ObjectCreation.h"

#include "platform/activex/CallFailure.h"
#include "platform/com/ObjectSafety.h"
#include "platform/com/Runtime.h"

namespace jx::activex {

using namespace jx::com;

namespace {

[[noreturn]] void cannotCreate() { throw ScriptError(kCannotCreateObject); }

bool makeSafeForScripting(IDispatch* object) {
    const auto safety = ComPtr<IDispatch>(object).query<IObjectSafety>(IID_IObjectSafety);
    if (!safety) return false;
    DWORD supported = 0;
    DWORD enabled = 0;
    if (FAILED(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled))) return false;
    if (!(supported & INTERFACESAFE_FOR_UNTRUSTED_CALLER)) return false;
    return SUCCEEDED(safety->SetInterfaceSafetyOptions(IID_IDispatch, INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                                                       INTERFACESAFE_FOR_UNTRUSTED_CALLER));
}

CreatedObject create(const CLSID& clsid, Callers callers) {
    CreatedObject created;
    created.clsid = clsid;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, created.dispatch.outVoid())) ||
        !created.dispatch)
        cannotCreate();
    if (callers == Callers::Untrusted && !makeSafeForScripting(created.dispatch.get())) cannotCreate();
    return created;
}

} // namespace

CreatedObject CreateByProgId(const QString& progId, Callers callers) {
    CLSID clsid{};
    const QString name = progId.trimmed();
    if (name.isEmpty() || FAILED(CLSIDFromProgID(oleText(name), &clsid))) cannotCreate();
    return create(clsid, callers);
}

CreatedObject CreateByClassId(const QString& classId, Callers callers) {
    QString text = classId.trimmed();
    if (!text.startsWith(QLatin1String("clsid:"), Qt::CaseInsensitive)) cannotCreate();
    text = text.mid(6).trimmed();
    // Pages write the CLSID with or without braces.
    if (!text.startsWith(QLatin1Char('{'))) text = QLatin1Char('{') + text + QLatin1Char('}');
    const auto clsid = guidFromString(text);
    if (!clsid) cannotCreate();
    return create(*clsid, callers);
}

} // namespace jx::activex
