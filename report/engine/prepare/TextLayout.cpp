#include "report/engine/prepare/TextLayout.h"

#include "platform/fonts/WindowsFontAliases.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/views/MemoHtmlText.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace jx::engine {

QFont OutputFont(const TfrxFont& font) {
    QFont f = font.toQFont();
    // The family the font mapping puts in place of a Windows one goes first:
    // with fallback families Qt would take the first installed of those.
    const QString mapped = fonts::MappedFamily(font.Name);
    f.setFamilies({mapped.isEmpty() ? font.Name : mapped, QStringLiteral("WenQuanYi Micro Hei"),
                   QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                   QStringLiteral("Noto Serif CJK SC")});
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

namespace {

QStringList paragraphsOf(const QString& text) {
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList paragraphs = normal.split(QLatin1Char('\n'));
    // A closing line end starts no further line.
    if (paragraphs.size() > 1 && paragraphs.back().isEmpty()) paragraphs.removeLast();
    return paragraphs;
}

} // namespace

LaidOutText LayoutText(const QString& text, const QFont& font, const QPaintDevice* device, qreal width,
                       qreal lineSpacing, bool wordWrap, const QList<QTextLayout::FormatRange>& formats,
                       qreal indent) {
    LaidOutText result;
    const QFontMetricsF metrics(font, device);
    result.ascent = metrics.ascent();
    result.lineHeight = metrics.height() + lineSpacing;
    if (text.isEmpty()) return result;
    int start = 0;
    for (const QString& paragraph : paragraphsOf(text)) {
        const int paragraphStart = start;
        start += int(paragraph.size()) + 1;
        // Parts in other fonts are measured by Qt's layout, which knows them.
        QList<QTextLayout::FormatRange> own;
        for (const QTextLayout::FormatRange& f : formats) {
            const int from = std::max(f.start, paragraphStart) - paragraphStart;
            const int to = std::min(f.start + f.length, paragraphStart + int(paragraph.size())) - paragraphStart;
            if (to > from) own.push_back({from, to - from, f.format});
        }
        const qreal first = paragraph.isEmpty() ? 0 : indent;
        if (own.isEmpty()) {
            if (!wordWrap || paragraph.isEmpty()) {
                result.lines.push_back({paragraph, metrics.horizontalAdvance(paragraph), true, paragraphStart, first});
                continue;
            }
            const qreal whole = metrics.horizontalAdvance(paragraph);
            if (whole + first <= width) {
                result.lines.push_back({paragraph, whole, true, paragraphStart, first});
                continue;
            }
        }
        QTextLayout layout(paragraph, font, const_cast<QPaintDevice*>(device));
        QTextOption option;
        option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setFormats(QVector<QTextLayout::FormatRange>(own.begin(), own.end()));
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            const qreal in = line.lineNumber() == 0 ? first : 0;
            line.setLineWidth(wordWrap ? qMax<qreal>(width - in, 1) : qreal(1e7));
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (!part.isEmpty() && part.back().isSpace()) part.chop(1);
            result.lines.push_back({part, line.naturalTextWidth(), false, paragraphStart + line.textStart(), in});
        }
        layout.endLayout();
        if (!result.lines.empty()) result.lines.back().paragraphEnd = true;
    }
    return result;
}

TextMeasurer::TextMeasurer() : FDevice(1, 1, QImage::Format_ARGB32_Premultiplied) {
    const int dotsPerMeter = int(kUnitsPerMm * 1000);
    FDevice.setDotsPerMeterX(dotsPerMeter);
    FDevice.setDotsPerMeterY(dotsPerMeter);
}

QFont DeviceFont(const TextStyle& style, const QPaintDevice* device, double unitsPerMm) {
    QFont font(OutputFont(style.Font), device);
    if (style.CharSpacing != 0) {
        // Qt multiplies the absolute spacing of a font sized in points by
        // the device's whole multiple of 96 dpi (2 at 254 dpi, 6 at 600);
        // the spacing is set so that it comes out as asked.
        const int qtFactor = device ? device->logicalDpiY() / 96 : 1;
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.CharSpacing * unitsPerMm / std::max(1, qtFactor));
    }
    return font;
}

LaidOutText LayoutMemoText(const QString& text, const TextStyle& style, const QFont& font, const QPaintDevice* device,
                           double unitsPerMm, qreal width, qreal lineSpacing, bool wordWrap) {
    const qreal indent = style.ParagraphGap * unitsPerMm;
    if (!style.Html || !HtmlText::HasMarkup(text))
        return LayoutText(text, font, device, width, lineSpacing, wordWrap, {}, indent);
    const HtmlText html(text);
    return LayoutText(html.Text(), font, device, width, lineSpacing, wordWrap, html.Formats(font), indent);
}

double TextMeasurer::HeightOf(const QString& text, const TextStyle& style, double widthMm) const {
    const QFont font = DeviceFont(style, &FDevice, kUnitsPerMm);
    const double inner = (widthMm - 2 * style.GapX) * kUnitsPerMm;
    const LaidOutText laid =
        LayoutMemoText(text, style, font, &FDevice, kUnitsPerMm, inner, style.LineSpacing * kUnitsPerMm, style.WordWrap);
    return laid.height() / kUnitsPerMm + 2 * style.GapY;
}

double TextMeasurer::WidthOf(const QString& text, const TextStyle& style) const {
    const QFont font = DeviceFont(style, &FDevice, kUnitsPerMm);
    const LaidOutText laid = LayoutMemoText(text, style, font, &FDevice, kUnitsPerMm, 0, 0, false);
    qreal widest = 0;
    for (const LaidOutLine& line : laid.lines) widest = qMax(widest, line.width + line.indent);
    return widest / kUnitsPerMm + 2 * style.GapX;
}

std::pair<QString, QString> TextMeasurer::SplitText(const QString& text, const TextStyle& style, double widthMm,
                                                    double heightMm) const {
    const QFont font = DeviceFont(style, &FDevice, kUnitsPerMm);
    const double inner = (widthMm - 2 * style.GapX) * kUnitsPerMm;
    const LaidOutText laid =
        LayoutMemoText(text, style, font, &FDevice, kUnitsPerMm, inner, style.LineSpacing * kUnitsPerMm, style.WordWrap);
    const double lineMm = laid.lineHeight / kUnitsPerMm;
    const int total = int(laid.lines.size());
    const int fit = lineMm > 0 ? std::clamp(int((heightMm - 2 * style.GapY) / lineMm + 1e-9), 0, total) : total;
    if (style.Html && HtmlText::HasMarkup(text)) {
        // Both parts keep their tags; the second opens again those open where it starts.
        if (fit >= total) return {text, QString()};
        const HtmlText html(text);
        const int at = laid.lines[std::size_t(fit)].start;
        QString first = html.SourceBefore(at);
        while (first.endsWith(u'\n')) first.chop(1);
        return {first, html.SourceFrom(at)};
    }
    if (style.ParagraphGap != 0) {
        // Cut between the lines, so that only real paragraphs start indented.
        if (fit >= total) return {text, QString()};
        QString normal = text;
        normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const int at = laid.lines[std::size_t(fit)].start;
        QString first = normal.left(at);
        while (first.endsWith(u'\n')) first.chop(1);
        return {first, normal.mid(at)};
    }
    QStringList first, rest;
    for (int i = 0; i < total; ++i) (i < fit ? first : rest) << laid.lines[std::size_t(i)].text;
    return {first.join(QLatin1Char('\n')), rest.join(QLatin1Char('\n'))};
}

TextStyle MemoTextStyle(const TfrxCustomMemoView& memo, bool highlighted) {
    TextStyle style;
    style.Font = highlighted ? memo.Highlight.Font : memo.Font;
    style.HAlign = memo.HAlign;
    style.VAlign = memo.VAlign;
    style.WordWrap = memo.WordWrap;
    style.Clipped = memo.Clipped;
    style.GapX = memo.GapX;
    style.GapY = memo.GapY;
    style.LineSpacing = memo.LineSpacing;
    style.CharSpacing = memo.CharSpacing;
    style.Rotation = memo.Rotation;
    style.Underlines = memo.Underlines;
    style.Html = memo.AllowHTMLTags;
    style.ParagraphGap = memo.ParagraphGap;
    return style;
}

} // namespace jx::engine
