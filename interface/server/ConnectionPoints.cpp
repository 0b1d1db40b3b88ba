#include "interface/server/ConnectionPoints.h"

#include "platform/com/ComError.h"
#include "platform/com/ComObject.h"

namespace jx::jxinterface {

namespace {

// An enumerator over a snapshot of items; `hand` gives the caller its own
// reference of one.
template <class IEnum, class Item, class Stored>
class TEnumerator final : public ComObject<IEnum> {
public:
    using Hand = Item (*)(const Stored&);
    TEnumerator(const IID& iid, std::vector<Stored> items, Hand hand, std::size_t position = 0)
        : FIID(iid), FItems(std::move(items)), FHand(hand), FPosition(position) {}

    HRESULT Next(ULONG count, Item* out, ULONG* fetched) override {
        if (!out || (count > 1 && !fetched)) return E_POINTER;
        ULONG n = 0;
        for (; n < count && FPosition < FItems.size(); ++n, ++FPosition) out[n] = FHand(FItems[FPosition]);
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        FPosition = std::min(FItems.size(), FPosition + count);
        return FPosition < FItems.size() ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        FPosition = 0;
        return S_OK;
    }
    HRESULT Clone(IEnum** ppEnum) override {
        if (!ppEnum) return E_POINTER;
        *ppEnum = ComObject<IEnum>::template make<TEnumerator>(FIID, FItems, FHand, FPosition).detach();
        return S_OK;
    }

protected:
    void* queryInterface(REFIID riid) override {
        return riid == IID_IUnknown || riid == FIID ? static_cast<IEnum*>(this) : nullptr;
    }

private:
    IID FIID;
    std::vector<Stored> FItems;
    Hand FHand;
    std::size_t FPosition;
};

using Connection = std::pair<ComPtr<IUnknown>, DWORD>;
using TEnumConnections = TEnumerator<IEnumConnections, CONNECTDATA, Connection>;
using TEnumConnectionPoints = TEnumerator<IEnumConnectionPoints, IConnectionPoint*, ComPtr<IConnectionPoint>>;

CONNECTDATA handConnection(const Connection& c) { return {ComPtr<IUnknown>(c.first).detach(), c.second}; }
IConnectionPoint* handPoint(const ComPtr<IConnectionPoint>& p) { return ComPtr<IConnectionPoint>(p).detach(); }

} // namespace

TConnectionPoint::TConnectionPoint(TConnectionPoints& container, REFIID iid, TConnectionKind kind,
                                   TConnectEvent onConnect)
    : FContainer(container), FIID(iid), FKind(kind), FOnConnect(std::move(onConnect)) {}

TConnectionPoint::~TConnectionPoint() = default;

HRESULT TConnectionPoint::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *ppv = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG TConnectionPoint::AddRef() { return FContainer.Controller()->AddRef(); }
ULONG TConnectionPoint::Release() { return FContainer.Controller()->Release(); }

HRESULT TConnectionPoint::GetConnectionInterface(IID* pIID) {
    if (!pIID) return E_POINTER;
    *pIID = FIID;
    return S_OK;
}

HRESULT TConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC) {
    if (!ppCPC) return E_POINTER;
    return FContainer.Controller()->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(ppCPC));
}

HRESULT TConnectionPoint::Advise(IUnknown* pUnkSink, DWORD* pdwCookie) {
    if (!pdwCookie) return E_POINTER;
    *pdwCookie = 0;
    if (!pUnkSink) return E_POINTER;
    try {
        const bool connected = std::any_of(FSinkList.begin(), FSinkList.end(), [](const auto& s) { return bool(s); });
        if (FKind == TConnectionKind::ckSingle && connected) return CONNECT_E_ADVISELIMIT;
        if (FOnConnect) FOnConnect(pUnkSink, true);
        auto place = std::find_if(FSinkList.begin(), FSinkList.end(), [](const auto& s) { return !s; });
        if (place == FSinkList.end()) place = FSinkList.insert(FSinkList.end(), ComPtr<IUnknown>());
        *place = ComPtr<IUnknown>(pUnkSink);
        *pdwCookie = static_cast<DWORD>(place - FSinkList.begin()) + 1;
        return S_OK;
    } catch (const ComError& e) {
        return e.code() < 0 ? e.code() : E_UNEXPECTED;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT TConnectionPoint::Unadvise(DWORD dwCookie) {
    if (dwCookie == 0 || dwCookie > FSinkList.size() || !FSinkList[dwCookie - 1]) return CONNECT_E_NOCONNECTION;
    try {
        // The sink goes last: the object may still hold a wrapper around it.
        ComPtr<IUnknown> sink = std::move(FSinkList[dwCookie - 1]);
        if (FOnConnect) FOnConnect(sink.get(), false);
        return S_OK;
    } catch (const ComError& e) {
        return e.code() < 0 ? e.code() : E_UNEXPECTED;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT TConnectionPoint::EnumConnections(IEnumConnections** ppEnum) {
    if (!ppEnum) return E_POINTER;
    std::vector<Connection> items;
    for (std::size_t i = 0; i < FSinkList.size(); ++i)
        if (FSinkList[i]) items.emplace_back(FSinkList[i], static_cast<DWORD>(i + 1));
    *ppEnum = ComObject<IEnumConnections>::make<TEnumConnections>(IID_IEnumConnections, std::move(items), &handConnection)
                  .detach();
    return S_OK;
}

TConnectionPoint& TConnectionPoints::CreateConnectionPoint(REFIID iid, TConnectionKind kind, TConnectEvent onConnect) {
    FPoints.push_back(std::make_unique<TConnectionPoint>(*this, iid, kind, std::move(onConnect)));
    return *FPoints.back();
}

HRESULT TConnectionPoints::EnumConnectionPoints(IEnumConnectionPoints** ppEnum) {
    if (!ppEnum) return E_POINTER;
    std::vector<ComPtr<IConnectionPoint>> points;
    for (const auto& p : FPoints) points.emplace_back(p.get());
    *ppEnum = ComObject<IEnumConnectionPoints>::make<TEnumConnectionPoints>(IID_IEnumConnectionPoints, std::move(points),
                                                                          &handPoint)
                  .detach();
    return S_OK;
}

HRESULT TConnectionPoints::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
    if (!ppCP) return E_POINTER;
    *ppCP = nullptr;
    for (const auto& p : FPoints) {
        if (p->IIDOf() == riid) {
            *ppCP = ComPtr<IConnectionPoint>(p.get()).detach();
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

} // namespace jx::jxinterface
