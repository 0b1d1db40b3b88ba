// The stand-in for the outside component n_yhydjk (see StandInAnswers.h).
#include "interface/lumis/In_yhydjk.h"
#include "tests/interface/lumis/stand-in/StandInAnswers.h"

#include "platform/com/Com.h"
#include "platform/com/ComObject.h"

#include <atomic>

using namespace jx::com;
using jx::jxinterface::CLASS_n_yhydjk;
using jx::jxinterface::IID_In_yhydjk;
using jx::jxinterface::In_yhydjk;

namespace {

std::atomic<int> liveObjects{0};

void fail(const QString& description) {
    ComPtr<ICreateErrorInfo> create;
    CreateErrorInfo(create.out());
    create->SetDescription(const_cast<LPOLESTR>(oleText(description)));
    create->SetSource(const_cast<LPOLESTR>(u"n_yhydjk"));
    SetErrorInfo(0, create.query<IErrorInfo>(IID_IErrorInfo).get());
}

class StandIn final : public ComObject<In_yhydjk> {
public:
    StandIn() { ++liveObjects; }
    ~StandIn() override { --liveObjects; }

    // Calls go through the vtable; late binding by name is not offered.
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return DISP_E_MEMBERNOTFOUND;
    }

#define JX_STAND_IN_METHOD(name) \
    HRESULT name(BSTR as_send, VARIANT* as_return) override { return answer(u## #name, as_send, as_return); }
    JX_STAND_IN_METHOD(f_interface_sfmx)
    JX_STAND_IN_METHOD(f_interface_fymx)
    JX_STAND_IN_METHOD(f_interface_fymxyf)
    JX_STAND_IN_METHOD(f_interface_jsqr)
    JX_STAND_IN_METHOD(f_interface_jscx)
    JX_STAND_IN_METHOD(f_interface_tf)
    JX_STAND_IN_METHOD(f_interface_ybxsdh)
    JX_STAND_IN_METHOD(f_interface_ybsfmx)
    JX_STAND_IN_METHOD(f_interface_ybfymx)
    JX_STAND_IN_METHOD(f_interface_ybfymxyf)
    JX_STAND_IN_METHOD(f_interface_yprk)
    JX_STAND_IN_METHOD(f_interface_ypck)
    JX_STAND_IN_METHOD(f_interface_netsales_o)
    JX_STAND_IN_METHOD(f_interface_netsales_n)
#undef JX_STAND_IN_METHOD

    HRESULT f_test(VARIANT* as_return) override {
        if (!as_return) return E_POINTER;
        VariantClear(as_return);
        as_return->vt = VT_I4;
        as_return->lVal = calls_;
        return S_OK;
    }

private:
    void* queryInterface(REFIID riid) override {
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_In_yhydjk) return static_cast<In_yhydjk*>(this);
        return nullptr;
    }

    HRESULT answer(const char16_t* method, BSTR as_send, VARIANT* as_return) {
        if (!as_return) return E_POINTER;
        ++calls_;
        const QString sent = toQString(as_send);
        VariantClear(as_return);
        if (sent.startsWith(u"int:")) {
            as_return->vt = VT_I4;
            as_return->lVal = sent.mid(4).toInt();
        } else if (sent.startsWith(u"real:")) {
            as_return->vt = VT_R8;
            as_return->dblVal = sent.mid(5).toDouble();
        } else if (sent.startsWith(u"bool:")) {
            as_return->vt = VT_BOOL;
            as_return->boolVal = sent.mid(5) == u"1" ? VARIANT_TRUE : VARIANT_FALSE;
        } else if (sent == u"empty") {
        } else if (sent == u"null") {
            as_return->vt = VT_NULL;
        } else if (sent.startsWith(u"fail:")) {
            fail(sent.mid(5));
            return jx::test::standin::kStandInFailure;
        } else if (sent == u"fail") {
            return E_FAIL;
        } else {
            as_return->vt = VT_BSTR;
            as_return->bstrVal = SysAllocString(QStringView(QString::fromUtf16(method) + u'|' + sent));
        }
        return S_OK;
    }

    LONG calls_ = 0;
};

class Factory final : public ComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return make<StandIn>()->QueryInterface(riid, ppv);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    void* queryInterface(REFIID riid) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) return static_cast<IClassFactory*>(this);
        return nullptr;
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (clsid != CLASS_n_yhydjk) return CLASS_E_CLASSNOTAVAILABLE;
    return ComObject<IClassFactory>::make<Factory>()->QueryInterface(iid, ppv);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return liveObjects == 0 ? S_OK : S_FALSE;
}
