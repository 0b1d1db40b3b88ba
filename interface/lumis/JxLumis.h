#pragma once
// The bridge object to the outside component (TJxLumis): the common
// behaviour, no event point. Its members answer E_NOTIMPL for now.
#include "interface/JxInterFace_TLB.h"
#include "interface/server/AutoObject.h"

namespace jx::jxinterface {

class TJxLumis final : public TJxAutoObject<IJxLumis> {
public:
    explicit TJxLumis(TAutoObjectFactory& factory) : TJxAutoObject(factory) {}

    HRESULT f_interface_yprk(BSTR instr, BSTR* Result) override;
    HRESULT f_interface(BSTR funcname, BSTR instr, BSTR* Result) override;

    void Initialize() override { TJxAutoObject::Initialize(); }
    void EventSinkChanged(IUnknown*) override {}
};

} // namespace jx::jxinterface
