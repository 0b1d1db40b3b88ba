#pragma once
// The print object (TJxPrint): a put of Text runs one print request inside
// the page's process; failures reach the user as boxes, never the page.
#include "interface/JxInterFace_TLB.h"
#include "interface/server/AutoObject.h"
#include "report/request/PrintRequestJson.h"

namespace jx::jxinterface {

class TJxPrint final : public TJxAutoObject<IJxPrint> {
public:
    explicit TJxPrint(TAutoObjectFactory& factory) : TJxAutoObject(factory) {}

    // Text has no storage: a get answers empty text.
    HRESULT Get_Text(BSTR* Value) override;
    HRESULT Set_Text(BSTR Value) override;

    void Initialize() override { TJxAutoObject::Initialize(); }
    void EventSinkChanged(IUnknown*) override {}

    // The text of a required member: "未传递 <name> 参数" when absent,
    // "未传递有效的 <name> 参数" when its text is empty.
    static QString ReadRequiredParam(const RequestJson& json, const QString& name);

private:
    void HandleRequest(const QString& text);
    // Each catches every error raised inside it and shows it.
    void RunPreview(const QString& rptid, const QString& request);
    void RunPrint(const QString& rptid, const QString& request);
    void RunDesign(const QString& rptid, const QString& request);
};

} // namespace jx::jxinterface
