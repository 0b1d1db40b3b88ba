#include "report/engine/dialog/EditMask.h"

#include "report/engine/script/MaskText.h"

namespace jx::engine {

namespace {

// Characters Qt's input masks give a meaning; as literals they are escaped.
bool specialToQt(QChar c) {
    return QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};").contains(c);
}

QString literalForQt(QChar c) { return specialToQt(c) ? QStringLiteral("\\") + c : QString(c); }

} // namespace

EditMask ParseEditMask(const QString& text) {
    EditMask mask;
    const script::EditMaskParts parts = script::splitEditMask(text);
    const QString& pattern = parts.text;
    if (pattern.isEmpty()) return mask;
    mask.saveLiterals = parts.valueHoldsLiterals;
    mask.blank = parts.blank;

    QString qt;
    const auto place = [&](const QString& qtChars, bool literal) {
        qt += qtChars;
        mask.literal.push_back(literal);
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        switch (c.unicode()) {
        case '!': break;  // where blanks go; takes no place
        case '>': qt += QLatin1Char('>'); break;
        case '<':
            if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('>')) {
                qt += QLatin1Char('!');  // case as typed
                ++i;
            } else {
                qt += QLatin1Char('<');
            }
            break;
        case '\\':
            if (i + 1 < pattern.size()) place(literalForQt(pattern[++i]), true);
            break;
        case '0': place(QStringLiteral("9"), false); break;
        case '9': place(QStringLiteral("0"), false); break;
        case '#': place(QStringLiteral("#"), false); break;
        case 'L': place(QStringLiteral("A"), false); break;
        case 'l': place(QStringLiteral("a"), false); break;
        case 'A': place(QStringLiteral("N"), false); break;
        case 'a': place(QStringLiteral("n"), false); break;
        case 'C': place(QStringLiteral("X"), false); break;
        case 'c': place(QStringLiteral("x"), false); break;
        case '_': place(QStringLiteral(" "), true); break;
        default: place(literalForQt(c), true); break;
        }
    }
    mask.inputMask = qt + QLatin1Char(';') + mask.blank;
    return mask;
}

QString EditMaskValue(const EditMask& mask, const QString& shown) {
    if (mask.inputMask.isEmpty()) return shown;
    QString value;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const bool literal = i < mask.literal.size() && mask.literal[i];
        if (literal) {
            if (mask.saveLiterals) value += shown[i];
        } else {
            value += shown[i] == mask.blank ? QChar(QLatin1Char(' ')) : shown[i];
        }
    }
    return value;
}

} // namespace jx::engine
