#pragma once
// Registration of the COM libraries the pages create, through their own
// entry point, the way regsvr32 does it.
//
// The libraries keep their Windows names in the service's log lines; on
// Linux they are shared libraries in the program's folder:
//   "ostrel.dll"      -> <program folder>/libostrel.so
//   "jxinterface.dll" -> <program folder>/libjxinterface.so
// Each exports, with C linkage,
//   std::int32_t DllRegisterServer();
// returning an HRESULT: 0 (S_OK) or another non-negative code on success, a
// negative code on failure.
#include <QString>
#include <cstdint>

namespace jx::service {

struct ComLibrary {
    QString logName;   // the name in the log lines
    QString fileName;  // the file in the program's folder
};

inline const ComLibrary kOstrelLibrary{QStringLiteral("ostrel.dll"), QStringLiteral("libostrel.so")};
inline const ComLibrary kJxInterfaceLibrary{QStringLiteral("jxinterface.dll"), QStringLiteral("libjxinterface.so")};

using DllRegisterServerProc = std::int32_t (*)();

enum class RegistrationOutcome {
    Missing,        // no such file
    NotLoaded,      // the file is not a library that loads
    NoEntryPoint,   // it exports no DllRegisterServer
    Failed,         // the entry point returned a failure code
    Registered,
};

struct RegistrationResult {
    RegistrationOutcome outcome = RegistrationOutcome::Missing;
    std::int32_t code = 0;  // what DllRegisterServer returned (Failed, Registered)
};

// Loads the library by its full path, calls its DllRegisterServer with no
// arguments and unloads it again.
RegistrationResult CallDllRegisterServer(const QString& fileName);

// True when the library registered itself.
bool RegisterComServer(const QString& FileName);

// "0x80004005" for a failure code.
QString HResultText(std::int32_t code);

} // namespace jx::service
