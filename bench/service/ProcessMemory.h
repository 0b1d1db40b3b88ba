#pragma once
// Resident memory of an idle JxPrint started from a folder of its own.
#include <QString>

namespace jx::bench {

// Starts the program twice (tray service window; browser shell window on an
// address nobody answers), waits until it listens and has been idle a few
// seconds, and prints the resident memory of its process and of the
// processes it started.
void reportIdleMemory(const QString& program);

} // namespace jx::bench
