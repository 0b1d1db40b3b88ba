#pragma once
// A page's event sink for the WebSocket object.
#include "interface/JxInterFace_TLB.h"
#include "platform/com/ComObject.h"

#include <QStringList>
#include <QThread>
#include <functional>
#include <vector>

namespace jx::test {

using namespace jx::com;

// The page's sink: records each OnMessage and OnScan text and its thread.
class PageSink final : public ComObject<IDispatch> {
public:
    struct Event {
        DISPID id;
        QString text;
        QThread* thread;
    };
    HRESULT GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
        events.push_back({id, params && params->cArgs == 1 ? Variant(params->rgvarg[0]).toString() : QString(),
                          QThread::currentThread()});
        if (onEvent) onEvent(events.back().text);
        return S_OK;
    }
    QStringList texts() const {
        QStringList all;
        for (const Event& e : events) all << e.text;
        return all;
    }
    std::vector<Event> events;
    std::function<void(const QString&)> onEvent;

protected:
    void* queryInterface(REFIID riid) override {
        const bool ours = riid == IID_IUnknown || riid == IID_IDispatch || riid == jxinterface::DIID_JxWebSocketEvent;
        return ours ? static_cast<IDispatch*>(this) : nullptr;
    }
};

} // namespace jx::test
