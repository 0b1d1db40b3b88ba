// The library's exported entry points and what loading it makes: the server
// object, then the three class factories in the order JxWebSocket, JxPrint,
// JxLumis. Nothing else runs at load.
#include "interface/JxInterFace_TLB.h"
#include "interface/lumis/JxLumis.h"
#include "interface/print/JxPrint.h"
#include "interface/server/AutoObject.h"
#include "interface/server/ComServer.h"
#include "interface/server/ServerEntryPoints.h"
#include "interface/websocket/JxWebSocket.h"
#include "platform/com/TypeLib.h"

#include <QFileInfo>
#include <array>
#include <memory>

namespace jx::jxinterface {

namespace {

struct LoadedLibrary {
    TComServer& server = ComServer();
    std::array<std::unique_ptr<TAutoObjectFactory>, 3> factories{
        std::make_unique<TAutoObjectFactory>(server, CLASS_JxWebSocket, &CreateAutoObject<TJxWebSocket>),
        std::make_unique<TAutoObjectFactory>(server, CLASS_JxPrint, &CreateAutoObject<TJxPrint>),
        std::make_unique<TAutoObjectFactory>(server, CLASS_JxLumis, &CreateAutoObject<TJxLumis>)};
};

// Made when the library is loaded, freed when it is unloaded.
const LoadedLibrary library;

HRESULT registerTypeLibrary(TComServer& server) {
    const QString file = TComServer::ServerFileName();
    const QString helpDir = QFileInfo(file).absolutePath();
    ITypeLib* lib = server.TypeLib();
    return server.PerUserRegistration() ? RegisterTypeLibForUser(lib, oleText(file), oleText(helpDir))
                                        : RegisterTypeLib(lib, oleText(file), oleText(helpDir));
}

HRESULT unregisterTypeLibrary(TComServer& server) {
    return server.PerUserRegistration()
               ? UnRegisterTypeLibForUser(LIBID_JxInterFace, JxInterFaceMajorVersion, JxInterFaceMinorVersion, 0, SYS_WIN32)
               : UnRegisterTypeLib(LIBID_JxInterFace, JxInterFaceMajorVersion, JxInterFaceMinorVersion, 0, SYS_WIN32);
}

HRESULT updateRegistry(bool doRegister) {
    try {
        check(doRegister ? registerTypeLibrary(library.server) : unregisterTypeLibrary(library.server));
        for (const auto& factory : library.factories) factory->UpdateRegistry(doRegister);
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

// Per-user registration for the length of one DllInstall call.
class PerUserScope {
public:
    PerUserScope(TComServer& server, bool perUser) : FServer(server), FPrevious(server.PerUserRegistration()) {
        FServer.SetPerUserRegistration(perUser);
    }
    ~PerUserScope() { FServer.SetPerUserRegistration(FPrevious); }
    PerUserScope(const PerUserScope&) = delete;
    PerUserScope& operator=(const PerUserScope&) = delete;

private:
    TComServer& FServer;
    bool FPrevious;
};

} // namespace

} // namespace jx::jxinterface

using namespace jx::jxinterface;

extern "C" {

HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    for (const auto& factory : library.factories)
        if (factory->ClassID() == rclsid) return factory->QueryInterface(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllCanUnloadNow() { return library.server.CanUnloadNow(); }

HRESULT DllRegisterServer() { return updateRegistry(true); }

HRESULT DllUnregisterServer() { return updateRegistry(false); }

HRESULT DllInstall(BOOL bInstall, LPCOLESTR pszCmdLine) {
    const bool perUser = fromOleString(pszCmdLine).compare(u"user", Qt::CaseInsensitive) == 0;
    PerUserScope scope(library.server, perUser);
    if (!bInstall) return DllUnregisterServer();
    const HRESULT registered = DllRegisterServer();
    if (registered == E_FAIL) {
        DllUnregisterServer();
        return E_FAIL;
    }
    return registered;
}

} // extern "C"
