#pragma once
#include <functional>

namespace jx::test {

// Runs a real event loop until `done` holds or the time is up: the browser
// hands its work to this loop, so a loop that sleeps between rounds would
// slow every page down. True when `done` held.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000);

} // namespace jx::test
