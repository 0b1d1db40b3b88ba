/*
 * Checks names against the component naming rule one code point at a time, and turns a refusal
 * into an exception for callers that set names.
 */
#include "report/engine/data/ComponentName.h"

#include "platform/core/Exception.h"

namespace jx::data {

bool isValidComponentName(QStringView name) {
    bool first = true;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        // A surrogate pair is joined into one code point, so a letter outside the basic plane
        // counts as one letter.
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        // A lone surrogate is no letter: its category is Cs.
        const bool ok = c == U'_' || QChar::isLetter(c) || (!first && QChar::category(c) == QChar::Number_DecimalDigit);
        if (!ok) return false;
        first = false;
    }
    // The empty name passes, since the loop never runs.
    return true;
}

void checkComponentName(const QString& name) {
    if (!isValidComponentName(name)) {
        throw jx::Exception(QStringLiteral("'%1' is not a valid component name").arg(name));
    }
}

} // namespace jx::data
