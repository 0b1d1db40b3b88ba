#pragma once
// Reads a process log file back as its entries: the level name in brackets
// after the time stamp and the text up to the next stamped line (a text may
// span lines).
#include "tests/support/QtPrinters.h"

#include <QString>
#include <ostream>
#include <vector>

namespace jx::test {

struct LogEntry {
    QString level;
    QString text;
    bool operator==(const LogEntry&) const = default;
};
void PrintTo(const LogEntry& entry, std::ostream* os);

// The entries of the file, in order; none when it cannot be read.
std::vector<LogEntry> ReadLogEntries(const QString& path);

} // namespace jx::test
