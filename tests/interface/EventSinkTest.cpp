// Events reach the page's sink through the object's one connection point;
// a failing handler never fails the object.
#include "platform/com/ComObject.h"
#include "tests/interface/InProcessServer.h"

#include <gtest/gtest.h>

using namespace jx;
using namespace jx::com;
using namespace jx::jxinterface;
using namespace jx::test;

namespace {

// A WebSocket object whose Scan fires OnMessage with a fixed text, and that
// records what EventSinkChanged gave it.
class FiringWebSocket final : public TJxAutoObject<IJxWebSocket> {
public:
    explicit FiringWebSocket(TAutoObjectFactory& factory) : TJxAutoObject(factory) {}
    HRESULT Open(BSTR, INT, INT* Result) override {
        *Result = 0;
        return S_OK;
    }
    HRESULT Close(INT* Result) override {
        *Result = 0;
        return S_OK;
    }
    HRESULT Send(BSTR, INT* Result) override {
        *Result = 0;
        return S_OK;
    }
    HRESULT Scan() override {
        return Guard([&] { FireEvent(DISPID_JxWebSocketEvent_OnMessage, {Variant::fromString(QStringLiteral("连接成功"))}); });
    }
    void EventSinkChanged(IUnknown* EventSink) override { sinkChanges.push_back(EventSink != nullptr); }

    static inline std::vector<bool> sinkChanges;
};

class RecordingSink final : public ComObject<IDispatch> {
public:
    HRESULT GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
        QString text;
        if (params && params->cArgs == 1) text = Variant(params->rgvarg[0]).toString();
        calls.push_back({id, flags, text});
        return E_FAIL;  // the page's handler failed
    }
    struct Call {
        DISPID id;
        WORD flags;
        QString text;
    };
    std::vector<Call> calls;

protected:
    void* queryInterface(REFIID riid) override {
        return riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID_JxWebSocketEvent ? static_cast<IDispatch*>(this)
                                                                                              : nullptr;
    }
};

TEST(EventSink, EventsReachTheConnectedSinkOnly) {
    TAutoObjectFactory factory{ComServer(), CLASS_JxWebSocket, &CreateAutoObject<FiringWebSocket>};
    FiringWebSocket::sinkChanges.clear();
    ComPtr<IJxWebSocket> socket;
    ASSERT_EQ(factory.CreateInstance(nullptr, IID_IJxWebSocket, socket.outVoid()), S_OK);
    ComPtr<RecordingSink> sink = ComObject<IDispatch>::make<RecordingSink>();

    EXPECT_EQ(socket->Scan(), S_OK);  // no sink: dropped
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(socket.query<IConnectionPointContainer>(IID_IConnectionPointContainer)
                  ->FindConnectionPoint(DIID_JxWebSocketEvent, point.out()),
              S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(static_cast<IDispatch*>(sink.get()), &cookie), S_OK);
    EXPECT_EQ(socket->Scan(), S_OK);  // the handler's failure does not reach the object
    ASSERT_EQ(sink->calls.size(), 1u);
    EXPECT_EQ(sink->calls[0].id, DISPID_JxWebSocketEvent_OnMessage);
    EXPECT_EQ(sink->calls[0].flags, DISPATCH_METHOD);
    EXPECT_EQ(sink->calls[0].text, QStringLiteral("连接成功"));

    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(socket->Scan(), S_OK);
    EXPECT_EQ(sink->calls.size(), 1u);
    EXPECT_EQ(FiringWebSocket::sinkChanges, (std::vector<bool>{true, false}));
}

} // namespace
