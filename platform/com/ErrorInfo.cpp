#include "platform/com/ErrorInfo.h"

#include "platform/com/ComObject.h"

namespace jx::com {

namespace {

class ErrorObject final : public ComObject<IErrorInfo, ICreateErrorInfo> {
public:
    HRESULT GetGUID(GUID* pGUID) override {
        if (!pGUID) return E_INVALIDARG;
        *pGUID = guid_;
        return S_OK;
    }
    HRESULT GetSource(BSTR* p) override { return give(source_, p); }
    HRESULT GetDescription(BSTR* p) override { return give(description_, p); }
    HRESULT GetHelpFile(BSTR* p) override { return give(helpFile_, p); }
    HRESULT GetHelpContext(DWORD* p) override {
        if (!p) return E_INVALIDARG;
        *p = helpContext_;
        return S_OK;
    }

    HRESULT SetGUID(REFGUID rguid) override {
        guid_ = rguid;
        return S_OK;
    }
    HRESULT SetSource(LPOLESTR s) override {
        source_ = fromOleString(s);
        return S_OK;
    }
    HRESULT SetDescription(LPOLESTR s) override {
        description_ = fromOleString(s);
        return S_OK;
    }
    HRESULT SetHelpFile(LPOLESTR s) override {
        helpFile_ = fromOleString(s);
        return S_OK;
    }
    HRESULT SetHelpContext(DWORD c) override {
        helpContext_ = c;
        return S_OK;
    }

protected:
    void* queryInterface(REFIID riid) override {
        if (riid == IID_IUnknown || riid == IID_IErrorInfo) return static_cast<IErrorInfo*>(this);
        if (riid == IID_ICreateErrorInfo) return static_cast<ICreateErrorInfo*>(this);
        return nullptr;
    }

private:
    static HRESULT give(const QString& text, BSTR* p) {
        if (!p) return E_INVALIDARG;
        *p = SysAllocString(QStringView(text));
        return S_OK;
    }

    GUID guid_;
    QString source_, description_, helpFile_;
    DWORD helpContext_ = 0;
};

// The calling thread's error object.
thread_local ComPtr<IErrorInfo> threadErrorInfo;

} // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo) {
    if (!pperrinfo) return E_INVALIDARG;
    *pperrinfo = ErrorObject::make<ErrorObject>().detach();
    return S_OK;
}

HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo) {
    if (dwReserved != 0) return E_INVALIDARG;
    threadErrorInfo = ComPtr<IErrorInfo>(perrinfo);
    return S_OK;
}

HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo) {
    if (dwReserved != 0 || !pperrinfo) return E_INVALIDARG;
    *pperrinfo = threadErrorInfo.detach();
    return *pperrinfo ? S_OK : S_FALSE;
}

} // namespace jx::com
