#pragma once
// Runs one script file with ActiveXObject and the host's functions; answers
// the process's exit code: 0, the code of WScript.Quit, or 1 after an
// uncaught error (its message goes to `err`) or a file that cannot be read.
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace jx::jxscript {

int RunScriptFile(const QString& file, const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace jx::jxscript
