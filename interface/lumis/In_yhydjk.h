#pragma once
// The outside medical-interface component as the bridge binds to it: its
// class, its dual interface In_yhydjk in vtable order, and the methods the
// bridge may call by name. The component is installed on its own; only
// these shapes are ours to rely on.
#include "platform/com/Dispatch.h"

#include <QString>
#include <optional>

namespace jx::jxinterface {

using namespace jx::com;

constexpr CLSID CLASS_n_yhydjk{0x91B8E25E, 0x881F, 0x4FF2, {0x90, 0x73, 0x7D, 0xB1, 0x16, 0xF3, 0x4B, 0xEC}};
constexpr IID IID_In_yhydjk{0xD3E644BE, 0x39DA, 0x463F, {0xB9, 0x21, 0xE7, 0x3B, 0x5E, 0x8F, 0xE2, 0xCF}};

class In_yhydjk : public IDispatch {
public:
    virtual HRESULT f_interface_sfmx(BSTR as_send, VARIANT* as_return) = 0;
    virtual HRESULT f_interface_fymx(BSTR as_send, VARIANT* as_return) = 0;
    virtual HRESULT f_interface_fymxyf(BSTR as_send, VARIANT* as_return) = 0;
    virtual HRESULT f_interface_jsqr(BSTR as_send, VARIANT* as_return) = 0;
    virtual HRESULT f_interface_jscx(BSTR as_send, VARIANT* as_return) = 0;
    virtual HRESULT f_interface_tf(BSTR as_send, VARIANT* as_return) = 0;
    virtual HRESULT f_interface_ybxsdh(BSTR as_send, VARIANT* as_return) = 0;
    virtual HRESULT f_interface_ybsfmx(BSTR as_send, VARIANT* as_return) = 0;
    virtual HRESULT f_interface_ybfymx(BSTR as_send, VARIANT* as_return) = 0;
    virtual HRESULT f_interface_ybfymxyf(BSTR as_send, VARIANT* as_return) = 0;
    virtual HRESULT f_interface_yprk(BSTR as_send, VARIANT* as_return) = 0;
    virtual HRESULT f_test(VARIANT* as_return) = 0;
    virtual HRESULT f_interface_ypck(BSTR as_send, VARIANT* as_return) = 0;
    virtual HRESULT f_interface_netsales_o(BSTR as_send, VARIANT* as_return) = 0;
    virtual HRESULT f_interface_netsales_n(BSTR as_send, VARIANT* as_return) = 0;

protected:
    ~In_yhydjk() = default;
};

// A method that takes as_send and as_return.
using In_yhydjkMethod = HRESULT (In_yhydjk::*)(BSTR, VARIANT*);

// The page's method name folded to lower case (ASCII letters only), then
// without leading and trailing blanks and control characters.
QString NormaliseMethodName(const QString& funcname);
// The method of a normalised name: one of the fourteen the page may call
// (f_test is not), else nothing.
std::optional<In_yhydjkMethod> MethodNamed(const QString& normalisedName);

} // namespace jx::jxinterface
