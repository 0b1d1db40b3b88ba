#pragma once
// Resident memory of this process, in bytes, read from /proc. The peak can
// be reset (Linux 4.0 and later), so one step's peak is measured on its own.
#include <cstdint>

namespace jx::bench {

std::int64_t residentBytes();
std::int64_t peakResidentBytes();
// False when the kernel does not allow it; the peak then covers the whole run.
bool resetPeakResident();
// Hands freed heap memory back to the system, so resident memory shows what is in use.
void trimHeap();

} // namespace jx::bench
