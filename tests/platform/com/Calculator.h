#pragma once
// A component compiled against the runtime's headers, served by standard
// dispatch from its type library (Calculator.typelib.json, linked into the
// test program).
#include "platform/com/Com.h"
#include "platform/com/ComObject.h"

namespace jx::test {

using namespace jx::com;

constexpr GUID LIBID_CalcLib{0x3F1A7C52, 0x0B6E, 0x4D8A, {0x9E, 0x41, 0x5C, 0x2D, 0x7B, 0x8A, 0x9F, 0x10}};
constexpr IID IID_ICalculator{0x3F1A7C52, 0x0B6E, 0x4D8A, {0x9E, 0x41, 0x5C, 0x2D, 0x7B, 0x8A, 0x9F, 0x11}};
constexpr IID DIID_ICalculatorEvents{0x3F1A7C52, 0x0B6E, 0x4D8A, {0x9E, 0x41, 0x5C, 0x2D, 0x7B, 0x8A, 0x9F, 0x12}};
constexpr CLSID CLSID_Calculator{0x3F1A7C52, 0x0B6E, 0x4D8A, {0x9E, 0x41, 0x5C, 0x2D, 0x7B, 0x8A, 0x9F, 0x13}};

class ICalculator : public IDispatch {
public:
    virtual HRESULT Add(INT Left, INT Right, INT* Result) = 0;
    virtual HRESULT Describe(VARIANT Value, BSTR* Result) = 0;
    virtual HRESULT Fail(BSTR Message) = 0;
    virtual HRESULT get_Name(BSTR* Value) = 0;
    virtual HRESULT put_Name(BSTR Value) = 0;
    virtual HRESULT Swap(VARIANT* Value) = 0;
    virtual HRESULT Half(double Value, double* Result) = 0;

protected:
    ~ICalculator() = default;
};

// The type library of this program.
ComPtr<ITypeLib> calculatorTypeLib();

class Calculator final : public ComObject<ICalculator> {
public:
    explicit Calculator(ComPtr<ITypeInfo> info) : info_(std::move(info)) {}

    HRESULT GetTypeInfoCount(UINT* n) override;
    HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** pp) override;
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                   UINT* argErr) override;

    HRESULT Add(INT Left, INT Right, INT* Result) override;
    HRESULT Describe(VARIANT Value, BSTR* Result) override;
    HRESULT Fail(BSTR Message) override;
    HRESULT get_Name(BSTR* Value) override;
    HRESULT put_Name(BSTR Value) override;
    HRESULT Swap(VARIANT* Value) override;
    HRESULT Half(double Value, double* Result) override;

    QString name;

protected:
    void* queryInterface(REFIID riid) override;

private:
    ComPtr<ITypeInfo> info_;
};

} // namespace jx::test
