// A library that registers itself as a COM server would. When it is called,
// it appends "<kind> <its own file>" to the file named by
// JX_TEST_REGISTRATION_LOG, so a test sees which file was called and when.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

#if defined(JX_TEST_COM_succeeding)
#define JX_KIND "succeeding"
#define JX_RESULT 0
#elif defined(JX_TEST_COM_failing)
#define JX_KIND "failing"
#define JX_RESULT static_cast<std::int32_t>(0x80004005u)  // E_FAIL
#else
#define JX_KIND "entryless"
#endif

namespace {

[[maybe_unused]] void record() {
    const char* logFile = std::getenv("JX_TEST_REGISTRATION_LOG");
    if (!logFile) return;
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&record), &info);
    if (std::FILE* f = std::fopen(logFile, "a")) {
        std::fprintf(f, "%s %s\n", JX_KIND, info.dli_fname ? info.dli_fname : "?");
        std::fclose(f);
    }
}

} // namespace

#ifdef JX_RESULT
extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer() {
    record();
    return JX_RESULT;
}
#else
// Exports something else only.
extern "C" __attribute__((visibility("default"))) std::int32_t DllUnregisterServer() { return 0; }
#endif
