#include "tests/platform/com/Calculator.h"

namespace jx::test {

ComPtr<ITypeLib> calculatorTypeLib() {
    ComPtr<ITypeLib> lib;
    LoadTypeLib(u"/proc/self/exe", lib.out());
    return lib;
}

HRESULT Calculator::GetTypeInfoCount(UINT* n) {
    *n = 1;
    return S_OK;
}

HRESULT Calculator::GetTypeInfo(UINT index, LCID, ITypeInfo** pp) {
    if (index != 0) return DISP_E_BADINDEX;
    *pp = ComPtr<ITypeInfo>(info_).detach();
    return S_OK;
}

HRESULT Calculator::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    return DispGetIDsOfNames(info_.get(), names, count, ids);
}

HRESULT Calculator::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                           UINT* argErr) {
    return DispInvoke(static_cast<ICalculator*>(this), info_.get(), id, flags, params, result, excep, argErr);
}

HRESULT Calculator::Add(INT Left, INT Right, INT* Result) {
    *Result = Left + Right;
    return S_OK;
}

HRESULT Calculator::Describe(VARIANT Value, BSTR* Result) {
    Variant text;
    const HRESULT hr = VariantChangeType(text.get(), &Value, VARIANT_ALPHABOOL, VT_BSTR);
    const QString kind = QString::number(Value.vt);
    *Result = SysAllocString(QStringView(kind + u':' + (SUCCEEDED(hr) ? toQString(text.get()->bstrVal) : QStringLiteral("?"))));
    return S_OK;
}

HRESULT Calculator::Fail(BSTR Message) {
    ComPtr<ICreateErrorInfo> create;
    CreateErrorInfo(create.out());
    create->SetDescription(Message);
    create->SetSource(const_cast<LPOLESTR>(u"CalcLib.Calculator"));
    SetErrorInfo(0, create.query<IErrorInfo>(IID_IErrorInfo).get());
    return E_INVALIDARG;
}

HRESULT Calculator::get_Name(BSTR* Value) {
    *Value = SysAllocString(QStringView(name));
    return S_OK;
}

HRESULT Calculator::put_Name(BSTR Value) {
    name = toQString(Value);
    return S_OK;
}

HRESULT Calculator::Swap(VARIANT* Value) {
    Variant replaced = Variant::fromString(QStringLiteral("swapped:") + Variant(*Value).toString());
    return VariantCopy(Value, replaced.get());
}

HRESULT Calculator::Half(double Value, double* Result) {
    *Result = Value / 2;
    return S_OK;
}

void* Calculator::queryInterface(REFIID riid) {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ICalculator) return static_cast<ICalculator*>(this);
    return nullptr;
}

} // namespace jx::test
