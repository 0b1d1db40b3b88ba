#include "service/browser/CommaText.h"

namespace jx::service {

namespace {

constexpr QChar kComma = QLatin1Char(',');
constexpr QChar kQuote = QLatin1Char('"');

bool isBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 0x20; }

// From the opening quote at `pos`: the unquoted item; `pos` ends after the
// closing quote, or at the end of a text whose quote is never closed.
QString quotedItem(const QString& text, qsizetype& pos) {
    QString item;
    ++pos;
    while (pos < text.size()) {
        const QChar c = text[pos++];
        if (c != kQuote) {
            item += c;
        } else if (pos < text.size() && text[pos] == kQuote) {
            item += kQuote;
            ++pos;
        } else {
            break;
        }
    }
    return item;
}

} // namespace

QStringList SplitCommaText(const QString& input) {
    // A NUL ends the text, as it ends the sender's buffer.
    const QString text = input.left(input.indexOf(QChar(0)) < 0 ? input.size() : input.indexOf(QChar(0)));
    QStringList items;
    qsizetype pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && isBlank(text[pos])) ++pos;
    };
    skipBlanks();
    while (pos < text.size()) {
        if (text[pos] == kQuote) {
            items << quotedItem(text, pos);
        } else {
            const qsizetype start = pos;
            while (pos < text.size() && !isBlank(text[pos]) && text[pos] != kComma) ++pos;
            items << text.mid(start, pos - start);
        }
        skipBlanks();
        if (pos < text.size() && text[pos] == kComma) {
            if (pos + 1 == text.size()) items << QString();
            ++pos;
            skipBlanks();
        }
    }
    return items;
}

} // namespace jx::service
