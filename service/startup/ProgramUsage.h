#pragma once
// JxPrint --help: how the program is started and which files it reads and
// writes, printed before any window system is touched.
#include <QString>

namespace jx::service {

// True when the first argument asks for the usage ("--help", "-h"); the
// launcher bar's first argument is always a number.
bool AsksForUsage(int argc, const char* const* argv);

// The usage text for the program's file name.
QString ProgramUsage(const QString& programName);

} // namespace jx::service
