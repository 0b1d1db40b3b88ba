#pragma once
// Reads a log file back: the texts after "[Level] ", and per-thread counts of
// lines shaped "t<thread> <number> ...", checking each thread's numbers run
// 0, 1, 2... without a gap.
#include <QString>
#include <QStringList>
#include <vector>

namespace jx::log::test {

// The texts of the lines in `path`; a line without the stamp and level is
// returned whole so that comparisons show it.
QStringList logTexts(const QString& path);

// Lines per thread (index = thread number); `inOrder` false when a thread's
// numbers skip or repeat.
std::vector<int> linesPerThread(const QStringList& texts, int threads, bool& inOrder);

} // namespace jx::log::test
