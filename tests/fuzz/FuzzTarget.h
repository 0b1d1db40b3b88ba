#pragma once
// One fuzz target: the libFuzzer entry point each target file defines, and
// what every target needs before its first input.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace jx::fuzz {

// An offscreen application (report objects need fonts and paint devices),
// message boxes answered at once and dialogs closed as they show, without a
// display. Idempotent.
void PrepareProcess();

} // namespace jx::fuzz
