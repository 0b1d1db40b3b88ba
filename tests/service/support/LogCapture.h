#pragma once
// Log lines of this test process: a plain file writer is attached to the
// process logger once, and each capture reads what was posted after it began.
#include <QString>
#include <string>
#include <vector>

namespace jx::test {

// "[Level] text" for each line of a log file from byte `offset` on.
std::vector<std::string> ReadLogLines(const QString& file, qint64 offset = 0);

class LogCapture {
public:
    LogCapture();
    // Waits for the background writer, then the lines posted since this
    // capture began.
    std::vector<std::string> lines() const;

private:
    qint64 start_ = 0;
};

// "[Level] text" as the files hold it, for expectations.
std::string LogLine(const char* level, const QString& text);

} // namespace jx::test
