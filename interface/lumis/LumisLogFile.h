#pragma once
// .\jxlog\jxLumis.log of the host's current folder: one writer attached to
// the library's logger when the first bridge object is initialised, kept
// until the library is unloaded. It receives every line the library logs.
#include <QString>

namespace jx::jxinterface {

inline const QString kLumisLogFolder = QStringLiteral("jxlog");
inline const QString kLumisLogFileName = QStringLiteral("jxLumis.log");
constexpr int kLumisLogKeptFiles = 3;

// <current folder>/jxlog/jxLumis.log, as an absolute path.
QString LumisLogPath();

// Attaches the writer (appending, one file a day, 3 earlier files kept)
// unless this library has attached it already. True when this call did.
bool AttachLumisLogFile();

} // namespace jx::jxinterface
