#pragma once
// The class factory of an automation class (TAutoObjectFactory): multiple
// instancing, threading model "Apartment"; its class name, description and
// the type information of its default and event interfaces come from the
// library's type library when first needed.
#include "interface/server/ComServer.h"
#include "platform/com/Unknown.h"

#include <QString>
#include <functional>
#include <mutex>

namespace jx::jxinterface {

class TAutoObjectFactory;

// Makes and initialises a new object of the factory's class; throws when
// that fails.
using TAutoObjectCreator = std::function<ComPtr<IUnknown>(TAutoObjectFactory&)>;

class TAutoObjectFactory final : public IClassFactory {
public:
    TAutoObjectFactory(TComServer& server, REFCLSID classId, TAutoObjectCreator creator);
    TAutoObjectFactory(const TAutoObjectFactory&) = delete;
    TAutoObjectFactory& operator=(const TAutoObjectFactory&) = delete;
    ~TAutoObjectFactory() = default;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
    HRESULT LockServer(BOOL fLock) override;

    const CLSID& ClassID() const { return FClassID; }
    TComServer& Server() const { return FServer; }
    // From the type library (throw ComError when it cannot be loaded).
    QString ClassName();
    QString Description();
    QString ProgID() { return QStringLiteral("JxInterFace.") + ClassName(); }
    ITypeInfo* DispTypeInfo();
    IID DispIntfIID();
    // Null / GUID_NULL for a class without a source interface.
    ITypeInfo* EventTypeInfo();
    IID EventIID();
    static QString ThreadingModel() { return QStringLiteral("Apartment"); }

    // Writes (true) or removes (false) the class's registry keys; throws
    // on the first step that fails.
    void UpdateRegistry(bool doRegister);

private:
    void loadTypeInfo();

    TComServer& FServer;
    CLSID FClassID;
    TAutoObjectCreator FCreator;
    std::once_flag FLoaded;
    QString FClassName, FDescription;
    ComPtr<ITypeInfo> FDispTypeInfo, FEventTypeInfo;
    IID FDispIID{}, FEventIID{};
};

} // namespace jx::jxinterface
