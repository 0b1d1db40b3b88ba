#pragma once
// The bridge object (TJxLumis): passes a page's text to a method of the
// outside component n_yhydjk and hands the method's answer back as text.
// The common behaviour comes from TJxAutoObject; the class has no event point.
#include "interface/JxInterFace_TLB.h"
#include "interface/lumis/TCOClass_n_yhydjk.h"
#include "interface/server/AutoObject.h"

#include <memory>

namespace jx::jxinterface {

class TJxLumis final : public TJxAutoObject<IJxLumis> {
public:
    explicit TJxLumis(TAutoObjectFactory& factory) : TJxAutoObject(factory) {}

    HRESULT f_interface_yprk(BSTR instr, BSTR* Result) override;
    // A name that is none of the fourteen calls nothing and answers "".
    HRESULT f_interface(BSTR funcname, BSTR instr, BSTR* Result) override;

    void Initialize() override;
    void EventSinkChanged(IUnknown*) override {}

private:
    // Calls the method and puts its answer as text into Result.
    HRESULT CallOutside(In_yhydjkMethod method, BSTR instr, BSTR* Result);

    std::unique_ptr<TCOClass_n_yhydjk> yhydjk1;  // unbound until the first call needs it
};

} // namespace jx::jxinterface
