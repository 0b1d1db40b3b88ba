#include "platform/activex/DispatchMembers.h"

#include <QStringList>

namespace jx::activex {

using namespace jx::com;

namespace {

constexpr WORD kFuncRestricted = 0x1;

// Inherited from IUnknown and IDispatch: never the script's business.
bool isBaseMember(const QString& name) {
    static const QStringList base{QStringLiteral("QueryInterface"), QStringLiteral("AddRef"),
                                  QStringLiteral("Release"),        QStringLiteral("GetTypeInfoCount"),
                                  QStringLiteral("GetTypeInfo"),    QStringLiteral("GetIDsOfNames"),
                                  QStringLiteral("Invoke")};
    return base.contains(name);
}

QString memberName(ITypeInfo* info, MEMBERID memid) {
    Bstr name;
    UINT count = 0;
    if (FAILED(info->GetNames(memid, name.out(), 1, &count)) || count == 0) return {};
    return name.toQString();
}

template <class Visit>
void forEachFunction(ITypeInfo* info, Visit visit) {
    TYPEATTR* attr = nullptr;
    if (!info || FAILED(info->GetTypeAttr(&attr)) || !attr) return;
    const WORD count = attr->cFuncs;
    info->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < count; ++i) {
        FUNCDESC* func = nullptr;
        if (FAILED(info->GetFuncDesc(i, &func)) || !func) continue;
        if (!(func->wFuncFlags & kFuncRestricted)) {
            const QString name = memberName(info, func->memid);
            if (!name.isEmpty() && !isBaseMember(name)) visit(name, *func);
        }
        info->ReleaseFuncDesc(func);
    }
}

ComPtr<ITypeLib> libraryOf(ITypeInfo* info) {
    ComPtr<ITypeLib> lib;
    UINT index = 0;
    if (info) info->GetContainingTypeLib(lib.out(), &index);
    return lib;
}

// The default source interface of a coclass.
ComPtr<ITypeInfo> defaultSource(ITypeInfo* coclass) {
    TYPEATTR* attr = nullptr;
    if (!coclass || FAILED(coclass->GetTypeAttr(&attr)) || !attr) return {};
    const bool isCoclass = attr->typekind == TKIND_COCLASS;
    const WORD count = attr->cImplTypes;
    coclass->ReleaseTypeAttr(attr);
    if (!isCoclass) return {};
    for (UINT i = 0; i < count; ++i) {
        INT flags = 0;
        if (FAILED(coclass->GetImplTypeFlags(i, &flags))) continue;
        if ((flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) != (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE))
            continue;
        HREFTYPE ref = 0;
        ComPtr<ITypeInfo> source;
        if (SUCCEEDED(coclass->GetRefTypeOfImplType(i, &ref)) && SUCCEEDED(coclass->GetRefTypeInfo(ref, source.out())))
            return source;
    }
    return {};
}

std::optional<GUID> guidOf(ITypeInfo* info) {
    TYPEATTR* attr = nullptr;
    if (!info || FAILED(info->GetTypeAttr(&attr)) || !attr) return std::nullopt;
    const GUID guid = attr->guid;
    info->ReleaseTypeAttr(attr);
    return guid;
}

ComPtr<IConnectionPoint> firstPoint(IConnectionPointContainer* container) {
    ComPtr<IEnumConnectionPoints> points;
    if (FAILED(container->EnumConnectionPoints(points.out())) || !points) return {};
    ComPtr<IConnectionPoint> point;
    ULONG fetched = 0;
    if (points->Next(1, point.out(), &fetched) != S_OK || fetched != 1) return {};
    return point;
}

} // namespace

void DispatchMembers::add(Member member) {
    if (const Member* known = find(member.name); known && known->kind == member.kind) return;
    members_.push_back(std::move(member));
}

void DispatchMembers::addInterface(ITypeInfo* info) {
    forEachFunction(info, [this](const QString& name, const FUNCDESC& func) {
        add({name, func.memid, func.invkind == INVOKE_FUNC ? MemberKind::Method : MemberKind::Property});
    });
}

void DispatchMembers::addEvents(ITypeInfo* info) {
    forEachFunction(info, [this](const QString& name, const FUNCDESC& func) {
        add({name, func.memid, MemberKind::Event});
    });
}

const Member* DispatchMembers::find(const QString& name) const {
    for (const Member& m : members_)
        if (m.name.compare(name, Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}

ComPtr<ITypeInfo> InterfaceInfo(IDispatch* object) {
    UINT count = 0;
    ComPtr<ITypeInfo> info;
    if (FAILED(object->GetTypeInfoCount(&count)) || count == 0) return {};
    if (FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.out()))) return {};
    return info;
}

std::optional<EventInterface> FindEventInterface(IDispatch* object, const std::optional<CLSID>& clsid) {
    const auto container = ComPtr<IDispatch>(object).query<IConnectionPointContainer>(IID_IConnectionPointContainer);
    if (!container) return std::nullopt;
    const ComPtr<ITypeLib> lib = libraryOf(InterfaceInfo(object).get());

    EventInterface found;
    if (lib && clsid) {
        ComPtr<ITypeInfo> coclass;
        if (SUCCEEDED(lib->GetTypeInfoOfGuid(*clsid, coclass.out()))) found.info = defaultSource(coclass.get());
    }
    if (const auto iid = guidOf(found.info.get())) {
        found.iid = *iid;
        if (FAILED(container->FindConnectionPoint(found.iid, found.point.out()))) found.point.reset();
    } else {
        found.info.reset();
        found.point = firstPoint(container.get());
        if (!found.point || FAILED(found.point->GetConnectionInterface(&found.iid))) return std::nullopt;
        if (lib) lib->GetTypeInfoOfGuid(found.iid, found.info.out());
    }
    if (!found.point) return std::nullopt;
    return found;
}

} // namespace jx::activex
