#pragma once
// Line breaking of memo texts, shared by preparation (which measures how
// tall a stretched memo gets) and output (which draws the lines). Both lay
// out with the same font, hinting off, so a text breaks the same way on
// every device.
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QTextLayout>
#include <utility>
#include <vector>

class QPaintDevice;
class TfrxCustomMemoView;

namespace jx::engine {

// The font of a text; CJK families installed on this system stand in for
// the Windows families that templates name ("宋体", "黑体"...) and for
// glyphs the named family lacks.
QFont OutputFont(const TfrxFont& font);

struct LaidOutLine {
    QString text;
    qreal width = 0;         // device units
    bool paragraphEnd = true; // false for a line that word wrap broke
    int start = 0;            // where the line starts in the text (line ends as "\n")
    qreal indent = 0;         // device units; the first line of a paragraph
};

struct LaidOutText {
    std::vector<LaidOutLine> lines;
    qreal lineHeight = 0; // device units, spacing included
    qreal ascent = 0;
    qreal height() const { return lineHeight * qreal(lines.size()); }
};

// The style's font resolved for a device of that many units per mm.
QFont DeviceFont(const TextStyle& style, const QPaintDevice* device, double unitsPerMm);

// Splits the text at its line ends ("\r\n", "\n", "\r") and, with wordWrap,
// breaks each paragraph to the width (device units of `device`). `formats`
// (offsets into the text with "\n" line ends) make parts of it bold,
// smaller ...; the first line of each paragraph starts `indent` in.
LaidOutText LayoutText(const QString& text, const QFont& font, const QPaintDevice* device, qreal width,
                       qreal lineSpacing, bool wordWrap, const QList<QTextLayout::FormatRange>& formats = {},
                       qreal indent = 0);

// A memo's text laid out in its style at unitsPerMm device units per mm:
// with its HTML tags applied when it allows them (lines then start at
// offsets of the text without its tags) and its paragraphs indented.
LaidOutText LayoutMemoText(const QString& text, const TextStyle& style, const QFont& font, const QPaintDevice* device,
                           double unitsPerMm, qreal width, qreal lineSpacing, bool wordWrap);

// Measures texts in millimetres for preparation.
class TextMeasurer {
public:
    TextMeasurer();
    // Height a memo needs for the text at that width (gaps included), in mm.
    double HeightOf(const QString& text, const TextStyle& style, double widthMm) const;
    // Width of the widest line of the text (gaps included), in mm.
    double WidthOf(const QString& text, const TextStyle& style) const;
    // Splits the text laid out at that width after the last whole line that
    // fits into the height (gaps included): the lines that fit and the
    // rest, each with its lines joined by line ends.
    std::pair<QString, QString> SplitText(const QString& text, const TextStyle& style, double widthMm,
                                          double heightMm) const;

private:
    static constexpr double kUnitsPerMm = 10;
    QImage FDevice; // fixes the resolution fonts are measured at
};

// How a memo's text looks: its font (the highlight's when highlighted),
// alignment, wrapping, gaps and spacing.
TextStyle MemoTextStyle(const TfrxCustomMemoView& memo, bool highlighted = false);

} // namespace jx::engine
