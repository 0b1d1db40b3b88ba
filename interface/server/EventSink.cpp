#include "interface/server/EventSink.h"

#include "platform/com/ComObject.h"

namespace jx::jxinterface {

namespace {

class TAutoObjectEvent final : public ComObject<IDispatch> {
public:
    explicit TAutoObjectEvent(ComPtr<IDispatch> sink) : FSink(std::move(sink)) {}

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

protected:
    void* queryInterface(REFIID riid) override {
        return riid == IID_IUnknown || riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
    }

private:
    ComPtr<IDispatch> FSink;
};

} // namespace

ComPtr<IDispatch> MakeEventSinkWrapper(ComPtr<IDispatch> sink) {
    return ComObject<IDispatch>::make<TAutoObjectEvent>(std::move(sink));
}

} // namespace jx::jxinterface
