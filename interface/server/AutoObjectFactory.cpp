#include "interface/server/AutoObjectFactory.h"

#include "interface/JxInterFace_TLB.h"
#include "interface/server/ClassRegistration.h"
#include "platform/com/ComError.h"
#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"

namespace jx::jxinterface {

namespace {

// The box a failed creation shows: the text with a full stop when its last
// character is above '.'.
void showCreationError(QString text) {
    if (!text.isEmpty() && text.back().unicode() > u'.') text += u'.';
    desktop::showMessageBox(text, QStringLiteral("DAX Error"), desktop::Icon::Error, desktop::Buttons::Ok);
}

struct TypeAttr {
    ITypeInfo* info;
    TYPEATTR* attr = nullptr;
    explicit TypeAttr(ITypeInfo* i) : info(i) { check(info->GetTypeAttr(&attr)); }
    ~TypeAttr() {
        if (attr) info->ReleaseTypeAttr(attr);
    }
};

} // namespace

TAutoObjectFactory::TAutoObjectFactory(TComServer& server, REFCLSID classId, TAutoObjectCreator creator)
    : FServer(server), FClassID(classId), FCreator(std::move(creator)) {}

void TAutoObjectFactory::loadTypeInfo() {
    std::call_once(FLoaded, [this] {
        ITypeLib* lib = FServer.TypeLib();
        ComPtr<ITypeInfo> classInfo;
        check(lib->GetTypeInfoOfGuid(FClassID, classInfo.out()));
        Bstr name, doc;
        check(classInfo->GetDocumentation(MEMBERID_NIL, name.out(), doc.out(), nullptr, nullptr));
        FClassName = name.toQString();
        FDescription = doc.toQString();
        TypeAttr classAttr(classInfo.get());
        for (UINT i = 0; i < classAttr.attr->cImplTypes; ++i) {
            INT flags = 0;
            HREFTYPE ref = 0;
            check(classInfo->GetImplTypeFlags(i, &flags));
            check(classInfo->GetRefTypeOfImplType(i, &ref));
            if (!(flags & IMPLTYPEFLAG_FDEFAULT)) continue;
            ComPtr<ITypeInfo> info;
            check(classInfo->GetRefTypeInfo(ref, info.out()));
            const IID iid = TypeAttr(info.get()).attr->guid;
            if (flags & IMPLTYPEFLAG_FSOURCE) {
                FEventTypeInfo = info;
                FEventIID = iid;
            } else {
                FDispTypeInfo = info;
                FDispIID = iid;
            }
        }
    });
    if (!FDispTypeInfo) throw ComError(TYPE_E_ELEMENTNOTFOUND, QStringLiteral("Element not found"));
}

QString TAutoObjectFactory::ClassName() {
    loadTypeInfo();
    return FClassName;
}

QString TAutoObjectFactory::Description() {
    loadTypeInfo();
    return FDescription;
}

ITypeInfo* TAutoObjectFactory::DispTypeInfo() {
    loadTypeInfo();
    return FDispTypeInfo.get();
}

IID TAutoObjectFactory::DispIntfIID() {
    loadTypeInfo();
    return FDispIID;
}

ITypeInfo* TAutoObjectFactory::EventTypeInfo() {
    loadTypeInfo();
    return FEventTypeInfo.get();
}

IID TAutoObjectFactory::EventIID() {
    loadTypeInfo();
    return FEventIID;
}

HRESULT TAutoObjectFactory::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// The factory lives until the library is unloaded; references to it are
// counted for DllCanUnloadNow.
ULONG TAutoObjectFactory::AddRef() {
    FServer.CountFactory(true);
    return 2;
}

ULONG TAutoObjectFactory::Release() {
    FServer.CountFactory(false);
    return 1;
}

HRESULT TAutoObjectFactory::LockServer(BOOL fLock) {
    FServer.CountObject(fLock != FALSE);
    return S_OK;
}

HRESULT TAutoObjectFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // An outer object may hold only the IUnknown of an aggregate.
    if (pUnkOuter && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    ComPtr<IUnknown> object;
    try {
        object = FCreator(*this);
    } catch (const std::exception& e) {
        showCreationError(messageOf(e));
        return E_UNEXPECTED;
    } catch (...) {
        showCreationError(QStringLiteral("Catastrophic failure"));
        return E_UNEXPECTED;
    }
    return object->QueryInterface(riid, ppv);
}

void TAutoObjectFactory::UpdateRegistry(bool doRegister) {
    const ClassRegistration registration{FClassID, ProgID(), Description(), TComServer::ServerFileName(),
                                         ThreadingModel(), LIBID_JxInterFace, JxInterFaceMajorVersion,
                                         JxInterFaceMinorVersion};
    ClassRegistry keys(FServer.PerUserRegistration());
    if (doRegister)
        keys.Register(registration);
    else
        keys.Unregister(registration);
}

} // namespace jx::jxinterface
