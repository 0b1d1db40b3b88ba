#pragma once
// The text of a memo that allows HTML tags: <b>, <i>, <u>, <s>, <sub>,
// <sup>, <font color=...> and <br>, with the character entities &lt; &gt;
// &amp; &quot; &nbsp;. Anything else between angle brackets is ordinary
// text, so that "a < b" and "<未知>" print as written.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QTextLayout>
#include <vector>

class QPainter;

namespace jx::engine {

struct HtmlRun {
    int start = 0;
    int length = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int shift = 0; // 1: superscript, -1: subscript
    QColor color;  // invalid: the memo's colour

    bool sameLook(const HtmlRun& o) const {
        return bold == o.bold && italic == o.italic && underline == o.underline && strikeOut == o.strikeOut &&
               shift == o.shift && color == o.color;
    }
};

class HtmlText {
public:
    // Line ends of the source become "\n".
    explicit HtmlText(const QString& source);

    // The text without its tags.
    const QString& Text() const { return FText; }
    // Runs of one look covering the text, in order.
    const std::vector<HtmlRun>& Runs() const { return FRuns; }

    // The source before the character at `offset` of Text(), and the source
    // from there on with the tags open at that point opened again: the two
    // parts of a memo split between pages.
    QString SourceBefore(int offset) const;
    QString SourceFrom(int offset) const;

    // Formats for laying the text out with `base` as the memo's font.
    QList<QTextLayout::FormatRange> Formats(const QFont& base) const;

    // The font of a run: `base` made bold, italic ... as the run says;
    // sub- and superscripts are two thirds of its size.
    static QFont RunFont(const QFont& base, const HtmlRun& run);

    // Draws the characters [start, start + length) of Text() with their
    // baseline starting at `at`, each run in its font and colour (`color`
    // where it names none).
    void DrawLine(QPainter& painter, int start, int length, const QFont& base, const QColor& color, QPointF at) const;

    // Whether a text holds anything this reading changes.
    static bool HasMarkup(const QString& source);

private:
    QString FSource;
    QString FText;
    std::vector<HtmlRun> FRuns;
    std::vector<int> FSourceAt; // source index of each text character, and of the end
};

} // namespace jx::engine
