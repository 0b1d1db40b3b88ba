#pragma once
// Blanks in the sense of the data layer: spaces and control characters
// (every code unit up to U+0020), nothing else.
#include <QStringView>

namespace jx::data {

inline bool isBlankUnit(QChar c) { return c.unicode() <= 0x20; }

// The text without blanks at either end.
inline QStringView trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankUnit(text[begin])) ++begin;
    while (end > begin && isBlankUnit(text[end - 1])) --end;
    return text.sliced(begin, end - begin);
}

// True for the empty text and for a text of blanks only.
inline bool isBlank(QStringView text) { return trimBlanks(text).isEmpty(); }

} // namespace jx::data
