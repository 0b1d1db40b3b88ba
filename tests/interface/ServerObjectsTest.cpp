// The library's factories and the behaviour its three objects share, seen
// through the library's own entry points.
#include "interface/JxInterFace_TLB.h"
#include "platform/com/ComObject.h"
#include "tests/interface/LoadedLibrary.h"

#include <gtest/gtest.h>

using namespace jx::com;
using namespace jx::jxinterface;
using namespace jx::test;

namespace {

struct ClassCase {
    const char* name;
    CLSID clsid;
    IID defaultIID;
    const char16_t* interfaceName;
    bool hasEvents;
};

const ClassCase kClasses[] = {
    {"JxWebSocket", CLASS_JxWebSocket, IID_IJxWebSocket, u"IJxWebSocket", true},
    {"JxPrint", CLASS_JxPrint, IID_IJxPrint, u"IJxPrint", false},
    {"JxLumis", CLASS_JxLumis, IID_IJxLumis, u"IJxLumis", false},
};

ComPtr<IClassFactory> factoryOf(const CLSID& clsid) {
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(interfaceLibrary().DllGetClassObject(clsid, IID_IClassFactory, factory.outVoid()), S_OK);
    return factory;
}

template <class T>
ComPtr<T> create(const CLSID& clsid, const IID& iid) {
    ComPtr<T> object;
    EXPECT_EQ(factoryOf(clsid)->CreateInstance(nullptr, iid, object.outVoid()), S_OK);
    return object;
}

// An event sink of the page; answers the event interface when `offers`.
class Sink final : public ComObject<IDispatch> {
public:
    explicit Sink(bool offers) : offers_(offers) {}
    HRESULT GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_FAIL; }

protected:
    void* queryInterface(REFIID riid) override {
        if (riid == IID_IUnknown || riid == IID_IDispatch || (offers_ && riid == DIID_JxWebSocketEvent))
            return static_cast<IDispatch*>(this);
        return nullptr;
    }

private:
    bool offers_;
};

TEST(ClassFactory, UnknownClassAnswersClassNotAvailableWithANullPointer) {
    void* out = reinterpret_cast<void*>(0x1);
    const CLSID other{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(interfaceLibrary().DllGetClassObject(other, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    ComPtr<IDispatch> notAFactory;
    EXPECT_EQ(interfaceLibrary().DllGetClassObject(CLASS_JxPrint, IID_IDispatch, notAFactory.outVoid()), E_NOINTERFACE);
}

TEST(ClassFactory, AggregationAndNullPointerAnswers) {
    ComPtr<IClassFactory> factory = factoryOf(CLASS_JxPrint);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, nullptr), E_POINTER);
    ComPtr<IUnknown> outer = create<IUnknown>(CLASS_JxLumis, IID_IUnknown);
    ComPtr<IDispatch> aggregated;
    EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IDispatch, aggregated.outVoid()), CLASS_E_NOAGGREGATION);
    EXPECT_FALSE(aggregated);
    ComPtr<IUnknown> inner;
    EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IUnknown, inner.outVoid()), S_OK);
    // Every CreateInstance makes a new object.
    ComPtr<IUnknown> a = create<IUnknown>(CLASS_JxPrint, IID_IUnknown), b = create<IUnknown>(CLASS_JxPrint, IID_IUnknown);
    EXPECT_NE(a.get(), b.get());
}

TEST(ClassFactory, CanUnloadOnlyWithoutObjectsLocksAndFactoryReferences) {
    const auto& lib = interfaceLibrary();
    ASSERT_EQ(lib.DllCanUnloadNow(), S_OK);
    {
        ComPtr<IClassFactory> factory = factoryOf(CLASS_JxWebSocket);
        EXPECT_EQ(lib.DllCanUnloadNow(), S_FALSE) << "a factory reference";
        ComPtr<IUnknown> object;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, object.outVoid()), S_OK);
        factory.reset();
        EXPECT_EQ(lib.DllCanUnloadNow(), S_FALSE) << "an object";
        factory = factoryOf(CLASS_JxWebSocket);
        ASSERT_EQ(factory->LockServer(TRUE), S_OK);
        factory.reset();
        object.reset();
        EXPECT_EQ(lib.DllCanUnloadNow(), S_FALSE) << "a server lock";
        factory = factoryOf(CLASS_JxWebSocket);
        ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    }
    EXPECT_EQ(lib.DllCanUnloadNow(), S_OK);
}

class EveryClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(EveryClass, DispatchIsServedFromTheDefaultInterfacesTypeInformation) {
    const ClassCase& c = GetParam();
    ComPtr<IDispatch> object = create<IDispatch>(c.clsid, IID_IDispatch);
    UINT count = 0;
    ASSERT_EQ(object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(object->GetTypeInfo(0, 0, info.out()), S_OK);
    Bstr name;
    info->GetDocumentation(MEMBERID_NIL, name.out(), nullptr, nullptr, nullptr);
    EXPECT_EQ(name.toQString(), QString::fromUtf16(c.interfaceName));
    EXPECT_EQ(object->GetTypeInfo(1, 0, info.out()), DISP_E_BADINDEX);
    EXPECT_FALSE(info);

    ComPtr<IUnknown> viaDefault;
    EXPECT_EQ(object->QueryInterface(c.defaultIID, viaDefault.outVoid()), S_OK);
    ComPtr<ISupportErrorInfo> errors = object.query<ISupportErrorInfo>(IID_ISupportErrorInfo);
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(c.defaultIID), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IObjectSafety), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_ITypeLib), S_FALSE);
}

TEST_P(EveryClass, IsSafeForUntrustedCallersAndData) {
    const ClassCase& c = GetParam();
    ComPtr<IObjectSafety> safety = create<IObjectSafety>(c.clsid, IID_IObjectSafety);
    const DWORD both = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;
    struct Row {
        const char* step;
        std::function<HRESULT()> action;  // null: only read
        IID read;
        HRESULT readResult;
        DWORD supported, enabled;
    };
    const Row rows[] = {
        {"new object", nullptr, IID_IDispatch, S_OK, both, 0},
        {"enable caller", [&] { return safety->SetInterfaceSafetyOptions(IID_IDispatch, INTERFACESAFE_FOR_UNTRUSTED_CALLER, INTERFACESAFE_FOR_UNTRUSTED_CALLER); },
         IID_IDispatch, S_OK, both, INTERFACESAFE_FOR_UNTRUSTED_CALLER},
        {"same options on the default interface", nullptr, c.defaultIID, S_OK, both, INTERFACESAFE_FOR_UNTRUSTED_CALLER},
        {"enable data, leave caller", [&] { return safety->SetInterfaceSafetyOptions(c.defaultIID, INTERFACESAFE_FOR_UNTRUSTED_DATA, both); },
         IID_IDispatch, S_OK, both, both},
        {"clear caller only", [&] { return safety->SetInterfaceSafetyOptions(IID_IDispatch, INTERFACESAFE_FOR_UNTRUSTED_CALLER, 0); },
         IID_IDispatch, S_OK, both, INTERFACESAFE_FOR_UNTRUSTED_DATA},
        {"unknown option bit fails", [&] { return safety->SetInterfaceSafetyOptions(IID_IDispatch, 0x4, 0x4) == E_FAIL ? S_OK : E_UNEXPECTED; },
         IID_IDispatch, S_OK, both, INTERFACESAFE_FOR_UNTRUSTED_DATA},
        {"other interface", [&] { return safety->SetInterfaceSafetyOptions(IID_IObjectWithSite, both, both) == E_NOINTERFACE ? S_OK : E_UNEXPECTED; },
         IID_IObjectWithSite, E_NOINTERFACE, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        if (row.action) {
            ASSERT_EQ(row.action(), S_OK);
        }
        DWORD supported = 0xFF, enabled = 0xFF;
        EXPECT_EQ(safety->GetInterfaceSafetyOptions(row.read, &supported, &enabled), row.readResult);
        EXPECT_EQ(supported, row.supported);
        EXPECT_EQ(enabled, row.enabled);
    }
    DWORD supported;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, nullptr), E_POINTER);
}

TEST_P(EveryClass, KeepsNoSite) {
    ComPtr<IObjectWithSite> withSite = create<IObjectWithSite>(GetParam().clsid, IID_IObjectWithSite);
    ComPtr<IUnknown> site = create<IUnknown>(CLASS_JxLumis, IID_IUnknown);
    EXPECT_EQ(withSite->SetSite(site.get()), S_OK);
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(withSite->GetSite(IID_IUnknown, &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(withSite->SetSite(nullptr), S_OK);
}

TEST_P(EveryClass, ConnectionPointsExistOnlyForTheEventInterface) {
    const ClassCase& c = GetParam();
    ComPtr<IConnectionPointContainer> container = create<IConnectionPointContainer>(c.clsid, IID_IConnectionPointContainer);
    ComPtr<IConnectionPoint> point;
    for (const IID& iid : {IID_IDispatch, c.defaultIID, IID_IUnknown}) {
        IConnectionPoint* raw = reinterpret_cast<IConnectionPoint*>(0x1);
        EXPECT_EQ(container->FindConnectionPoint(iid, &raw), CONNECT_E_NOCONNECTION);
        EXPECT_EQ(raw, nullptr);
    }
    ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(container->EnumConnectionPoints(points.out()), S_OK);
    IConnectionPoint* listed[2] = {};
    ULONG fetched = 0;
    points->Next(2, listed, &fetched);
    EXPECT_EQ(fetched, c.hasEvents ? 1u : 0u);
    for (ULONG i = 0; i < fetched; ++i) listed[i]->Release();
    EXPECT_EQ(container->FindConnectionPoint(DIID_JxWebSocketEvent, point.out()),
              c.hasEvents ? S_OK : CONNECT_E_NOCONNECTION);
}

INSTANTIATE_TEST_SUITE_P(Classes, EveryClass, ::testing::ValuesIn(kClasses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WebSocketEvents, OnePointAdmitsASingleSink) {
    ComPtr<IConnectionPointContainer> container = create<IConnectionPointContainer>(CLASS_JxWebSocket, IID_IConnectionPointContainer);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(DIID_JxWebSocketEvent, point.out()), S_OK);
    IID iid;
    ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, DIID_JxWebSocketEvent);
    ComPtr<IConnectionPointContainer> back;
    ASSERT_EQ(point->GetConnectionPointContainer(back.out()), S_OK);
    EXPECT_EQ(back.get(), container.get());

    ComPtr<Sink> sink = ComObject<IDispatch>::make<Sink>(true);
    ComPtr<Sink> stranger = ComObject<IDispatch>::make<Sink>(false);
    DWORD cookie = 0;
    EXPECT_EQ(point->Advise(stranger.get(), &cookie), E_NOINTERFACE);
    ASSERT_EQ(point->Advise(sink.get(), &cookie), S_OK);
    EXPECT_EQ(cookie, 1u);
    DWORD second = 0;
    EXPECT_EQ(point->Advise(sink.get(), &second), CONNECT_E_ADVISELIMIT);

    ComPtr<IEnumConnections> connections;
    ASSERT_EQ(point->EnumConnections(connections.out()), S_OK);
    CONNECTDATA data[2] = {};
    ULONG fetched = 0;
    connections->Next(2, data, &fetched);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(data[0].dwCookie, 1u);
    EXPECT_EQ(data[0].pUnk, static_cast<IUnknown*>(static_cast<IDispatch*>(sink.get())));
    data[0].pUnk->Release();

    EXPECT_EQ(point->Unadvise(0), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point->Unadvise(2), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point->Unadvise(1), S_OK);
    EXPECT_EQ(point->Unadvise(1), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(point->Advise(sink.get(), &cookie), S_OK);
    EXPECT_EQ(cookie, 1u);
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
}

TEST(PrintObject, TextIsReachedInAnyLetterCaseAndReadsEmpty) {
    ComPtr<IDispatch> print = create<IDispatch>(CLASS_JxPrint, IID_IDispatch);
    for (const char16_t* name : {u"text", u"TEXT", u"Text"}) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = 0;
        ASSERT_EQ(print->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
        EXPECT_EQ(id, DISPID_JxPrint_Text);
    }
    // An empty text and a heartbeat are no requests.
    for (const char* text : {"", "HEARTBEAT"}) {
        Variant value = Variant::fromString(QString::fromLatin1(text));
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS put{value.get(), &named, 1, 1};
        EXPECT_EQ(print->Invoke(DISPID_JxPrint_Text, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    }
    Variant result;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ASSERT_EQ(print->Invoke(DISPID_JxPrint_Text, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, result.get(), nullptr, nullptr), S_OK);
    EXPECT_EQ(result.type(), VT_BSTR);
    EXPECT_EQ(result.toString(), QString());
}

} // namespace
