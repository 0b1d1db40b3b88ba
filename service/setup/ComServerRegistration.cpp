#include "service/setup/ComServerRegistration.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <memory>

namespace jx::service {

namespace {

struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};
using LibraryHandle = std::unique_ptr<void, LibraryCloser>;

} // namespace

RegistrationResult CallDllRegisterServer(const QString& fileName) {
    if (!QFileInfo(fileName).isFile()) return {RegistrationOutcome::Missing};
    // By its full path only: no search of the library path, and nothing of
    // it is left behind for later libraries to bind to.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    LibraryHandle library(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL));
    if (!library) return {RegistrationOutcome::NotLoaded};
    auto entry = reinterpret_cast<DllRegisterServerProc>(dlsym(library.get(), "DllRegisterServer"));
    if (!entry) return {RegistrationOutcome::NoEntryPoint};
    const std::int32_t code = entry();
    return {code < 0 ? RegistrationOutcome::Failed : RegistrationOutcome::Registered, code};
}

bool RegisterComServer(const QString& FileName) {
    return CallDllRegisterServer(FileName).outcome == RegistrationOutcome::Registered;
}

QString HResultText(std::int32_t code) {
    return QStringLiteral("0x") + QString::number(static_cast<std::uint32_t>(code), 16).toUpper().rightJustified(8, u'0');
}

} // namespace jx::service
