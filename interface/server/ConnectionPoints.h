#pragma once
// Connection points of an object (TConnectionPoints, TConnectionPoint). The
// container and its points belong to the object: their references count on
// the object (the controller), and they go with it.
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoints.h"

#include <functional>
#include <memory>
#include <vector>

namespace jx::jxinterface {

using namespace jx::com;

enum class TConnectionKind { ckSingle, ckMulti };

// Called when a sink connects (true) or disconnects (false); may throw.
using TConnectEvent = std::function<void(IUnknown* sink, bool connecting)>;

class TConnectionPoints;

class TConnectionPoint final : public IConnectionPoint {
public:
    TConnectionPoint(TConnectionPoints& container, REFIID iid, TConnectionKind kind, TConnectEvent onConnect);
    TConnectionPoint(const TConnectionPoint&) = delete;
    TConnectionPoint& operator=(const TConnectionPoint&) = delete;
    ~TConnectionPoint();

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetConnectionInterface(IID* pIID) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    HRESULT Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    HRESULT Unadvise(DWORD dwCookie) override;
    HRESULT EnumConnections(IEnumConnections** ppEnum) override;

    const IID& IIDOf() const { return FIID; }

private:
    TConnectionPoints& FContainer;
    IID FIID;
    TConnectionKind FKind;
    TConnectEvent FOnConnect;
    std::vector<ComPtr<IUnknown>> FSinkList;  // a free place is empty
};

class TConnectionPoints {
public:
    // `controller`: the object that owns the container; not referenced.
    explicit TConnectionPoints(IUnknown* controller) : FController(controller) {}
    TConnectionPoints(const TConnectionPoints&) = delete;
    TConnectionPoints& operator=(const TConnectionPoints&) = delete;

    TConnectionPoint& CreateConnectionPoint(REFIID iid, TConnectionKind kind, TConnectEvent onConnect);
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum);
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP);

    IUnknown* Controller() const { return FController; }

private:
    IUnknown* FController;
    std::vector<std::unique_ptr<TConnectionPoint>> FPoints;
};

} // namespace jx::jxinterface
