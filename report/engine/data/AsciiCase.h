#pragma once
// Name comparison that ignores the case of ASCII letters only, as the
// engine's data-set list compares user names.
#include <QStringView>

namespace jx::data {

inline char16_t asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

inline bool sameTextAscii(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i].unicode()) != asciiLower(b[i].unicode())) return false;
    }
    return true;
}

} // namespace jx::data
