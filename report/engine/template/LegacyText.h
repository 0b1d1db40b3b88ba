#pragma once
// Templates written on Windows machines put some attribute values (printer
// names, captions, font names, scripts, in old files memo texts) in the
// machine's code page although the file declares UTF-8. Each attribute
// value that is no valid UTF-8 is read in a given code page instead.
#include <QByteArray>
#include <QString>

namespace jx::engine {

// The template's text: valid UTF-8 read as such, each attribute value (and
// text between elements) that is not valid UTF-8 read in `codePage`
// ("GB18030", any name iconv knows). `legacyValues` counts the values read
// in the code page. Throws jx::Exception for a code page iconv does not know.
QString templateText(const QByteArray& file, const QByteArray& codePage, int* legacyValues = nullptr);

bool isValidUtf8(const char* data, qsizetype size);

} // namespace jx::engine
