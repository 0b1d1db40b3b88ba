#include "bench/dataset/PeakMemory.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

namespace jx::bench {
namespace {

std::int64_t statusKilobytes(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    std::int64_t kb = -1;
    const std::size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            std::sscanf(line + keyLength + 1, "%lld", reinterpret_cast<long long*>(&kb));
            break;
        }
    }
    std::fclose(f);
    return kb;
}

} // namespace

std::int64_t residentBytes() { return statusKilobytes("VmRSS") * 1024; }
std::int64_t peakResidentBytes() { return statusKilobytes("VmHWM") * 1024; }

bool resetPeakResident() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool written = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && written;
}

void trimHeap() { malloc_trim(0); }

} // namespace jx::bench
