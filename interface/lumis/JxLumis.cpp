#include "interface/lumis/JxLumis.h"

namespace jx::jxinterface {

HRESULT TJxLumis::f_interface_yprk(BSTR, BSTR* Result) {
    if (Result) *Result = nullptr;
    return E_NOTIMPL;
}

HRESULT TJxLumis::f_interface(BSTR, BSTR, BSTR* Result) {
    if (Result) *Result = nullptr;
    return E_NOTIMPL;
}

} // namespace jx::jxinterface
