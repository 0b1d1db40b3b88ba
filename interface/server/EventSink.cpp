#include "interface/server/EventSink.h"

#include "platform/com/ComObject.h"
#include "platform/com/TextEvents.h"

namespace jx::jxinterface {

namespace {

class TAutoObjectEvent final : public ComObject<IDispatch, ITextEventSink> {
public:
    explicit TAutoObjectEvent(ComPtr<IDispatch> sink)
        : FSink(std::move(sink)), FTextSink(FSink.query<ITextEventSink>(IID_ITextEventSink)) {}

    HRESULT GetTypeInfoCount(UINT* pctinfo) override { return FSink->GetTypeInfoCount(pctinfo); }
    HRESULT GetTypeInfo(UINT i, LCID lcid, ITypeInfo** pp) override { return FSink->GetTypeInfo(i, lcid, pp); }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
        return FSink->GetIDsOfNames(riid, names, count, lcid, ids);
    }
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override {
        FSink->Invoke(id, riid, lcid, flags, params, result, excepInfo, argErr);
        return S_OK;
    }
    HRESULT InvokeTexts(DISPID id, UINT count, const OLECHAR* chars, const UINT* bounds) override {
        FTextSink->InvokeTexts(id, count, chars, bounds);
        return S_OK;
    }

protected:
    void* queryInterface(REFIID riid) override {
        if (riid == IID_IUnknown || riid == IID_IDispatch) return static_cast<IDispatch*>(this);
        // Runs of texts only where the page's sink takes them.
        if (riid == IID_ITextEventSink && FTextSink) return static_cast<ITextEventSink*>(this);
        return nullptr;
    }

private:
    ComPtr<IDispatch> FSink;
    ComPtr<ITextEventSink> FTextSink;  // the same sink, when it takes runs
};

} // namespace

ComPtr<IDispatch> MakeEventSinkWrapper(ComPtr<IDispatch> sink) {
    return ComObject<IDispatch, ITextEventSink>::make<TAutoObjectEvent>(std::move(sink));
}

} // namespace jx::jxinterface
