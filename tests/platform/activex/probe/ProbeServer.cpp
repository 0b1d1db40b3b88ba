// A small in-process COM server for the bridge's tests: a dual interface
// served by the runtime's standard dispatch from a type library built here,
// one event point with a single sink, and scripting safety.
#include "tests/platform/activex/probe/ProbeTypes.h"

#include "platform/com/Com.h"
#include "platform/com/ComObject.h"
#include "platform/com/TextEvents.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

using namespace jx::com;
using namespace jx::test::probe;
using json = nlohmann::json;

namespace {

class IJxProbe : public IDispatch {
public:
    virtual HRESULT get_Text(BSTR* value) = 0;
    virtual HRESULT put_Text(BSTR value) = 0;
    virtual HRESULT Add(INT a, INT b, INT* result) = 0;
    virtual HRESULT Fire(BSTR msg) = 0;
    virtual HRESULT FireLater(BSTR msg, INT ms) = 0;
    virtual HRESULT Fail(BSTR msg) = 0;
    virtual HRESULT get_Calls(INT* value) = 0;
    virtual HRESULT FireFromThread(BSTR msg) = 0;
    virtual HRESULT Pause(INT ms, INT* result) = 0;
    virtual HRESULT FireKinds() = 0;
    virtual HRESULT FireTexts(BSTR texts, INT ms) = 0;
    virtual HRESULT FireTextsFromThread(BSTR texts) = 0;
    virtual HRESULT get_TextRuns(INT* value) = 0;

protected:
    ~IJxProbe() = default;
};

json param(const char* name, VARTYPE vt, USHORT flags, bool pointer = false) {
    return {{"name", name}, {"vt", vt}, {"ptr", pointer ? 1 : 0}, {"flags", flags}};
}
json retval(VARTYPE vt) { return param("Result", vt, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL, true); }
json func(int memid, const char* name, int slot, INVOKEKIND kind, json params) {
    return {{"memid", memid}, {"name", name}, {"invkind", kind}, {"slot", slot}, {"params", std::move(params)}};
}

QByteArray libraryBytes() {
    const WORD dual = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
    json probe = {{"kind", TKIND_INTERFACE}, {"name", "IJxProbe"}, {"guid", guidToString(IID_IJxProbe).toStdString()},
                  {"flags", dual}, {"base", "IDispatch"}};
    probe["funcs"] = json::array({
        func(201, "Text", 7, INVOKE_PROPERTYGET, json::array({retval(VT_BSTR)})),
        func(201, "Text", 8, INVOKE_PROPERTYPUT, json::array({param("Value", VT_BSTR, PARAMFLAG_FIN)})),
        func(202, "Add", 9, INVOKE_FUNC, json::array({param("a", VT_INT, PARAMFLAG_FIN), param("b", VT_INT, PARAMFLAG_FIN), retval(VT_INT)})),
        func(203, "Fire", 10, INVOKE_FUNC, json::array({param("msg", VT_BSTR, PARAMFLAG_FIN)})),
        func(204, "FireLater", 11, INVOKE_FUNC, json::array({param("msg", VT_BSTR, PARAMFLAG_FIN), param("ms", VT_INT, PARAMFLAG_FIN)})),
        func(205, "Fail", 12, INVOKE_FUNC, json::array({param("msg", VT_BSTR, PARAMFLAG_FIN)})),
        func(206, "Calls", 13, INVOKE_PROPERTYGET, json::array({retval(VT_INT)})),
        func(207, "FireFromThread", 14, INVOKE_FUNC, json::array({param("msg", VT_BSTR, PARAMFLAG_FIN)})),
        func(208, "Pause", 15, INVOKE_FUNC, json::array({param("ms", VT_INT, PARAMFLAG_FIN), retval(VT_INT)})),
        func(209, "FireKinds", 16, INVOKE_FUNC, json::array()),
        func(210, "FireTexts", 17, INVOKE_FUNC, json::array({param("texts", VT_BSTR, PARAMFLAG_FIN), param("ms", VT_INT, PARAMFLAG_FIN)})),
        func(211, "FireTextsFromThread", 18, INVOKE_FUNC, json::array({param("texts", VT_BSTR, PARAMFLAG_FIN)})),
        func(212, "TextRuns", 19, INVOKE_PROPERTYGET, json::array({retval(VT_INT)})),
    });
    json events = {{"kind", TKIND_DISPATCH}, {"name", "IJxProbeEvents"},
                   {"guid", guidToString(DIID_IJxProbeEvents).toStdString()}, {"flags", TYPEFLAG_FDISPATCHABLE}};
    json onMessage = func(303, "OnMessage", 0, INVOKE_FUNC, json::array({param("Msg", VT_BSTR, PARAMFLAG_FIN)}));
    onMessage["funckind"] = FUNC_DISPATCH;
    onMessage["ret"] = VT_VOID;
    json values = json::array();
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) values.push_back(param(name, VT_VARIANT, PARAMFLAG_FIN));
    json onValues = func(304, "OnValues", 1, INVOKE_FUNC, std::move(values));
    onValues["funckind"] = FUNC_DISPATCH;
    onValues["ret"] = VT_VOID;
    events["funcs"] = json::array({onMessage, onValues});
    auto coclass = [](const char* name, const CLSID& clsid) {
        return json{{"kind", TKIND_COCLASS}, {"name", name}, {"guid", guidToString(clsid).toStdString()},
                    {"flags", TYPEFLAG_FCANCREATE},
                    {"impls", json::array({{{"ref", "IJxProbe"}, {"flags", IMPLTYPEFLAG_FDEFAULT}},
                                           {{"ref", "IJxProbeEvents"}, {"flags", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}}})}};
    };
    json lib = {{"format", 1}, {"name", "JxTest"}, {"libid", guidToString(kLibId).toStdString()}, {"major", 1},
                {"minor", 0}, {"lcid", 0}, {"syskind", SYS_WIN32}, {"flags", 0},
                {"types", json::array({probe, events, coclass("JxProbe", CLSID_JxProbe), coclass("JxUnsafe", CLSID_JxUnsafe)})}};
    const std::vector<std::uint8_t> cbor = json::to_cbor(lib);
    return QByteArray(reinterpret_cast<const char*>(cbor.data()), static_cast<qsizetype>(cbor.size()));
}

ComPtr<ITypeInfo> typeInfoOf(const GUID& guid) {
    static const ComPtr<ITypeLib> lib = [] {
        ComPtr<ITypeLib> l;
        LoadTypeLibFromBytes(libraryBytes(), l.out());
        return l;
    }();
    ComPtr<ITypeInfo> info;
    if (lib) lib->GetTypeInfoOfGuid(guid, info.out());
    return info;
}

std::atomic<int> liveObjects{0};

class Probe;

class Point final : public ComObject<IConnectionPoint> {
public:
    explicit Point(IConnectionPointContainer* container) : container_(container) {}

    HRESULT GetConnectionInterface(IID* iid) override {
        if (!iid) return E_POINTER;
        *iid = DIID_IJxProbeEvents;
        return S_OK;
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override {
        if (!container) return E_POINTER;
        *container = container_;
        container_->AddRef();
        return S_OK;
    }
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        if (sink_) return CONNECT_E_ADVISELIMIT;
        HRESULT hr = S_OK;
        sink_ = ComPtr<IUnknown>(sink).query<IDispatch>(DIID_IJxProbeEvents, &hr);
        if (!sink_) return hr;
        *cookie = 1;
        return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) override {
        if (cookie != 1 || !sink_) return CONNECT_E_NOCONNECTION;
        sink_.reset();
        return S_OK;
    }
    HRESULT EnumConnections(IEnumConnections** e) override {
        if (e) *e = nullptr;
        return E_NOTIMPL;
    }

    void fire(const QString& msg) { fire(303, {Variant::fromString(msg)}); }

    // OnMessage once per text: as one run where the sink takes runs.
    void fireTexts(const QStringList& texts) {
        const ComPtr<IDispatch> sink = sink_;
        if (!sink) return;
        const ComPtr<ITextEventSink> runs = sink.query<ITextEventSink>(IID_ITextEventSink);
        if (!runs) {
            for (const QString& text : texts) fire(text);
            return;
        }
        std::u16string chars;
        std::vector<UINT> bounds{0};
        for (const QString& text : texts) {
            chars.append(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
            bounds.push_back(static_cast<UINT>(chars.size()));
        }
        ++textRuns;
        runs->InvokeTexts(303, static_cast<UINT>(texts.size()), chars.data(), bounds.data());
    }

    std::atomic<int> textRuns{0};  // runs handed over through ITextEventSink

    // `args` in the script's order; they go last first.
    void fire(DISPID event, const std::vector<Variant>& args) {
        const ComPtr<IDispatch> sink = sink_;
        if (!sink) return;
        std::vector<VARIANT> reversed;
        for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(*it->get());
        DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        sink->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    }

private:
    void* queryInterface(REFIID riid) override {
        if (riid == IID_IUnknown || riid == IID_IConnectionPoint) return static_cast<IConnectionPoint*>(this);
        return nullptr;
    }

    IConnectionPointContainer* container_;  // the probe, which holds this point
    ComPtr<IDispatch> sink_;
};

class Probe final : public ComObject<IJxProbe, IConnectionPointContainer, IObjectSafety> {
public:
    explicit Probe(bool safe) : safe_(safe), info_(typeInfoOf(IID_IJxProbe)) {
        ++liveObjects;
        point_ = make<Point>(static_cast<IConnectionPointContainer*>(this));
    }
    ~Probe() override { --liveObjects; }

    // IDispatch, standard dispatch from the type information.
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
        if (!info) return E_POINTER;
        *info = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        *info = info_.get();
        info_->AddRef();
        return S_OK;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        return DispGetIDsOfNames(info_.get(), names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                   UINT* argErr) override {
        return DispInvoke(static_cast<IJxProbe*>(this), info_.get(), id, flags, params, result, excep, argErr);
    }

    // IJxProbe.
    HRESULT get_Text(BSTR* value) override {
        ++calls_;
        *value = SysAllocString(QStringView(text_));
        return S_OK;
    }
    HRESULT put_Text(BSTR value) override {
        ++calls_;
        text_ = toQString(value);
        return S_OK;
    }
    HRESULT Add(INT a, INT b, INT* result) override {
        ++calls_;
        *result = a + b;
        return S_OK;
    }
    HRESULT Fire(BSTR msg) override {
        ++calls_;
        point_->fire(toQString(msg));
        return S_OK;
    }
    HRESULT FireLater(BSTR msg, INT ms) override {
        ++calls_;
        const ComPtr<Point> point = point_;
        QTimer::singleShot(ms, QCoreApplication::instance(), [point, text = toQString(msg)] { point->fire(text); });
        return S_OK;
    }
    HRESULT Fail(BSTR msg) override {
        ++calls_;
        ComPtr<ICreateErrorInfo> create;
        CreateErrorInfo(create.out());
        create->SetDescription(const_cast<LPOLESTR>(oleText(toQString(msg))));
        create->SetSource(const_cast<LPOLESTR>(kProbeProgId));
        SetErrorInfo(0, create.query<IErrorInfo>(IID_IErrorInfo).get());
        return E_FAIL;
    }
    HRESULT get_Calls(INT* value) override {
        *value = calls_;
        return S_OK;
    }
    HRESULT FireFromThread(BSTR msg) override {
        ++calls_;
        const ComPtr<Point> point = point_;
        std::thread([point, text = toQString(msg)] { point->fire(text); }).join();
        return S_OK;
    }

    HRESULT Pause(INT ms, INT* result) override {
        ++calls_;
        // As a modal window does: the caller's thread goes on handling events.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        *result = ms;
        return S_OK;
    }

    // `texts` split at '|', fired as one run: inside the call for a negative
    // `ms`, else from the event loop after `ms`.
    HRESULT FireTexts(BSTR texts, INT ms) override {
        ++calls_;
        const QStringList list = toQString(texts).split(u'|');
        if (ms < 0) {
            point_->fireTexts(list);
            return S_OK;
        }
        const ComPtr<Point> point = point_;
        QTimer::singleShot(ms, QCoreApplication::instance(), [point, list] { point->fireTexts(list); });
        return S_OK;
    }
    HRESULT FireTextsFromThread(BSTR texts) override {
        ++calls_;
        const ComPtr<Point> point = point_;
        std::thread([point, list = toQString(texts).split(u'|')] { point->fireTexts(list); }).join();
        return S_OK;
    }
    HRESULT get_TextRuns(INT* value) override {
        *value = point_->textRuns;
        return S_OK;
    }

    // OnValues with a few arguments, then with more than a handful, of every plain kind.
    HRESULT FireKinds() override {
        ++calls_;
        point_->fire(304, {Variant::fromI4(7), Variant::fromBool(true), Variant::fromDouble(2.5)});
        point_->fire(304, {Variant::fromString(QStringLiteral("t")), Variant::fromInt(-1), Variant::fromBool(false),
                           Variant::fromDouble(0.5), Variant::null(), Variant()});
        return S_OK;
    }

    // IConnectionPointContainer.
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** e) override {
        if (e) *e = nullptr;
        return E_NOTIMPL;
    }
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
        if (!point) return E_POINTER;
        *point = nullptr;
        if (iid != DIID_IJxProbeEvents) return CONNECT_E_NOCONNECTION;
        *point = point_.get();
        point_->AddRef();
        return S_OK;
    }

    // IObjectSafety: safe for untrusted callers and data.
    HRESULT GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) override {
        if (!supported || !enabled) return E_POINTER;
        if (iid != IID_IDispatch && iid != IID_IJxProbe) {
            *supported = *enabled = 0;
            return E_NOINTERFACE;
        }
        *supported = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;
        *enabled = enabled_;
        return S_OK;
    }
    HRESULT SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD options) override {
        if (iid != IID_IDispatch && iid != IID_IJxProbe) return E_NOINTERFACE;
        if (mask & ~(INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA)) return E_FAIL;
        enabled_ = (enabled_ & ~mask) | (options & mask);
        return S_OK;
    }

private:
    void* queryInterface(REFIID riid) override {
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IJxProbe) return static_cast<IJxProbe*>(this);
        if (riid == IID_IConnectionPointContainer) return static_cast<IConnectionPointContainer*>(this);
        if (riid == IID_IObjectSafety && safe_) return static_cast<IObjectSafety*>(this);
        return nullptr;
    }

    bool safe_;
    ComPtr<ITypeInfo> info_;
    ComPtr<Point> point_;
    QString text_;
    INT calls_ = 0;
    DWORD enabled_ = 0;
};

class Factory final : public ComObject<IClassFactory> {
public:
    explicit Factory(bool safe) : safe_(safe) {}
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return make<Probe>(safe_)->QueryInterface(riid, ppv);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    void* queryInterface(REFIID riid) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) return static_cast<IClassFactory*>(this);
        return nullptr;
    }
    bool safe_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (clsid != CLSID_JxProbe && clsid != CLSID_JxUnsafe) return CLASS_E_CLASSNOTAVAILABLE;
    return ComObject<IClassFactory>::make<Factory>(clsid == CLSID_JxProbe)->QueryInterface(iid, ppv);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return liveObjects == 0 ? S_OK : S_FALSE;
}
