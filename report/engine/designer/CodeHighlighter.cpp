/*
 * Colours PascalScript one line at a time. highlightBlock scans each line left to right and marks
 * // comments, { } and (* *) block comments, quoted strings, numbers and keywords. The formats are
 * built once in the constructor, and each carries its Kind under kKindProperty. A block comment
 * still open at the end of a line is handed on as the block state (InBraceComment or
 * InParenComment), and the next line begins by looking for its closer. Normal is -1, the state Qt
 * reports for a block that has none.
 */
#include "report/engine/designer/CodeHighlighter.h"

#include <QColor>
#include <QSet>

namespace jx::engine {

namespace {

// Block states carried from one line to the next.
enum State { Normal = -1, InBraceComment = 1, InParenComment = 2 };

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

} // namespace

CodeHighlighter::CodeHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    // Bold is only ever switched on, while italic is set in both directions.
    const auto make = [this](Kind kind, const QColor& color, bool bold, bool italic) {
        QTextCharFormat& format = FFormats[kind];
        format.setForeground(color);
        if (bold) format.setFontWeight(QFont::Bold);
        format.setFontItalic(italic);
        format.setProperty(kKindProperty, int(kind));
    };
    make(Keyword, QColor(0x00, 0x00, 0x80), true, false);
    make(String, QColor(0x80, 0x00, 0x80), false, false);
    make(Comment, QColor(0x00, 0x80, 0x00), false, true);
    make(Number, QColor(0x00, 0x00, 0xff), false, false);
}

bool CodeHighlighter::IsKeyword(const QString& word) {
    static const QSet<QString> keywords = {
        QStringLiteral("and"),      QStringLiteral("array"),     QStringLiteral("begin"),  QStringLiteral("case"),
        QStringLiteral("const"),    QStringLiteral("div"),       QStringLiteral("do"),     QStringLiteral("downto"),
        QStringLiteral("else"),     QStringLiteral("end"),       QStringLiteral("except"), QStringLiteral("exit"),
        QStringLiteral("finally"),  QStringLiteral("for"),       QStringLiteral("function"), QStringLiteral("if"),
        QStringLiteral("in"),       QStringLiteral("mod"),       QStringLiteral("nil"),    QStringLiteral("not"),
        QStringLiteral("of"),       QStringLiteral("or"),        QStringLiteral("procedure"), QStringLiteral("repeat"),
        QStringLiteral("shl"),      QStringLiteral("shr"),       QStringLiteral("then"),   QStringLiteral("to"),
        QStringLiteral("try"),      QStringLiteral("until"),     QStringLiteral("uses"),   QStringLiteral("var"),
        QStringLiteral("while"),    QStringLiteral("with"),      QStringLiteral("xor"),
    };
    // The word is lower-cased before the lookup, so "Begin" and "BEGIN" both match.
    return keywords.contains(word.toLower());
}

void CodeHighlighter::highlightBlock(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    int state = previousBlockState();

    // Closes a block comment begun on an earlier line, or runs to the end.
    const auto continueComment = [&](qsizetype from, int open) {
        // The value of open picks the closer. The lambda returns the index just past the closer,
        // or n when the line ends inside the comment, leaving that comment's state for the next
        // line.
        const QString close = open == InBraceComment ? QStringLiteral("}") : QStringLiteral("*)");
        const qsizetype end = text.indexOf(close, from);
        if (end < 0) {
            setFormat(int(from), int(n - from), FFormats[Comment]);
            state = open;
            return n;
        }
        const qsizetype after = end + close.size();
        setFormat(int(from), int(after - from), FFormats[Comment]);
        state = Normal;
        return after;
    };

    // A line that starts inside a block comment first finishes it from column 0. Any other
    // previous state, an unset one included, counts as normal text.
    if (state == InBraceComment || state == InParenComment) i = continueComment(0, state);
    else state = Normal;

    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        // A line comment takes the rest of the line and ends the scan, so braces or quotes after
        // it open nothing.
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            setFormat(int(i), int(n - i), FFormats[Comment]);
            break;
        }
        if (c == QLatin1Char('{')) {
            i = continueComment(i, InBraceComment);
            continue;
        }
        if (c == QLatin1Char('(') && next == QLatin1Char('*')) {
            // The search starts after the opening "(*", so "(*)" does not close itself. When no
            // closer is found, the state carries the comment to the next line.
            const qsizetype end = text.indexOf(QStringLiteral("*)"), i + 2);
            if (end < 0) {
                setFormat(int(i), int(n - i), FFormats[Comment]);
                state = InParenComment;
                break;
            }
            setFormat(int(i), int(end + 2 - i), FFormats[Comment]);
            i = end + 2;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            // Pascal strings double the quote to hold one; an unclosed string ends with the line.
            qsizetype j = i + 1;
            while (j < n) {
                if (text.at(j) == QLatin1Char('\'')) {
                    // A doubled quote, as in 'it''s', advances j by 2 and the string goes on. A
                    // single quote closes the string and is coloured with it.
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            setFormat(int(i), int(j - i), FFormats[String]);
            i = j;
            continue;
        }
        // Starts on a digit, or on $ followed by a letter or digit ($FF). The run then takes
        // letters, digits and dots, so 1.5 is one Number span.
        if (c.isDigit() || (c == QLatin1Char('$') && next.isLetterOrNumber())) {
            qsizetype j = i + 1;
            while (j < n && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('.'))) ++j;
            setFormat(int(i), int(j - i), FFormats[Number]);
            i = j;
            continue;
        }
        if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(text.at(j))) ++j;
            // Words that are not keywords get no format and keep the editor's default look.
            if (IsKeyword(text.mid(i, j - i))) setFormat(int(i), int(j - i), FFormats[Keyword]);
            i = j;
            continue;
        }
        // Any other character, including a } outside a comment, is passed over.
        ++i;
    }
    // Qt re-highlights the following line when this state differs from the last one stored, which
    // is how an opened or closed comment spreads down.
    setCurrentBlockState(state);
}

} // namespace jx::engine
