#include "report/engine/views/MemoHtmlText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCharFormat>

namespace jx::engine {

namespace {

struct Look {
    int bold = 0, italic = 0, underline = 0, strikeOut = 0;
    std::vector<int> shifts;
    std::vector<QColor> colors;

    HtmlRun run() const {
        HtmlRun r;
        r.bold = bold > 0;
        r.italic = italic > 0;
        r.underline = underline > 0;
        r.strikeOut = strikeOut > 0;
        r.shift = shifts.empty() ? 0 : shifts.back();
        r.color = colors.empty() ? QColor() : colors.back();
        return r;
    }
};

void leave(int& depth) { depth = std::max(0, depth - 1); }

QColor colorOf(QString name) {
    name = name.trimmed();
    if (name.startsWith(QLatin1String("cl"), Qt::CaseInsensitive) && name.size() > 2) name = name.mid(2);
    QColor c = QColor::fromString(name);
    // "ff0000" without its '#'.
    if (!c.isValid() && name.size() == 6) c = QColor::fromString(QLatin1Char('#') + name);
    return c;
}

// The tag at `at` (a '<'): its length and what it does to the look, or 0
// when it is none of ours.
int applyTag(const QString& s, qsizetype at, Look& look, bool& lineBreak) {
    static const QRegularExpression tag(
        QStringLiteral("\\G<\\s*(/?)\\s*(b|i|u|s|strike|sub|sup|font|br)\\b([^<>]*)>"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = tag.match(s, at);
    if (!m.hasMatch()) return 0;
    const bool closing = !m.capturedView(1).isEmpty();
    const QString name = m.captured(2).toLower();
    lineBreak = false;
    if (name == QLatin1String("br")) {
        lineBreak = true;
    } else if (name == QLatin1String("b")) {
        closing ? leave(look.bold) : void(++look.bold);
    } else if (name == QLatin1String("i")) {
        closing ? leave(look.italic) : void(++look.italic);
    } else if (name == QLatin1String("u")) {
        closing ? leave(look.underline) : void(++look.underline);
    } else if (name == QLatin1String("s") || name == QLatin1String("strike")) {
        closing ? leave(look.strikeOut) : void(++look.strikeOut);
    } else if (name == QLatin1String("sub") || name == QLatin1String("sup")) {
        if (closing) {
            if (!look.shifts.empty()) look.shifts.pop_back();
        } else {
            look.shifts.push_back(name == QLatin1String("sup") ? 1 : -1);
        }
    } else if (closing) { // </font>
        if (!look.colors.empty()) look.colors.pop_back();
    } else {
        static const QRegularExpression color(QStringLiteral("color\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                              QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch c = color.match(m.capturedView(3));
        QColor chosen = look.colors.empty() ? QColor() : look.colors.back();
        if (c.hasMatch()) {
            const QColor named = colorOf(c.captured(1) + c.captured(2) + c.captured(3));
            if (named.isValid()) chosen = named;
        }
        look.colors.push_back(chosen);
    }
    return int(m.capturedLength(0));
}

// The entity at `at` (a '&'): its length and character, or 0.
int entityAt(const QString& s, qsizetype at, QChar& out) {
    static const struct {
        QLatin1String name;
        char16_t c;
    } named[] = {{QLatin1String("&lt;"), u'<'},   {QLatin1String("&gt;"), u'>'},    {QLatin1String("&amp;"), u'&'},
                 {QLatin1String("&quot;"), u'"'}, {QLatin1String("&nbsp;"), u' '}, {QLatin1String("&apos;"), u'\''}};
    for (const auto& e : named) {
        if (QStringView(s).mid(at).startsWith(e.name, Qt::CaseInsensitive)) {
            out = QChar(e.c);
            return int(e.name.size());
        }
    }
    static const QRegularExpression numeric(QStringLiteral("\\G&#(\\d{1,5});"));
    const QRegularExpressionMatch m = numeric.match(s, at);
    if (m.hasMatch()) {
        const int code = m.captured(1).toInt();
        if (code > 0 && code < 0xD800) {
            out = QChar(code);
            return int(m.capturedLength(0));
        }
    }
    return 0;
}

QString reopening(const HtmlRun& r) {
    QString tags;
    if (r.bold) tags += QLatin1String("<b>");
    if (r.italic) tags += QLatin1String("<i>");
    if (r.underline) tags += QLatin1String("<u>");
    if (r.strikeOut) tags += QLatin1String("<s>");
    if (r.shift != 0) tags += r.shift > 0 ? QLatin1String("<sup>") : QLatin1String("<sub>");
    if (r.color.isValid()) tags += QStringLiteral("<font color=\"%1\">").arg(r.color.name());
    return tags;
}

} // namespace

HtmlText::HtmlText(const QString& source) : FSource(source) {
    FSource.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    FSource.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Look look;
    auto append = [&](QChar c, qsizetype from) {
        const HtmlRun now = look.run();
        if (FRuns.empty() || !FRuns.back().sameLook(now)) {
            FRuns.push_back(now);
            FRuns.back().start = int(FText.size());
        }
        ++FRuns.back().length;
        FText += c;
        FSourceAt.push_back(int(from));
    };
    for (qsizetype i = 0; i < FSource.size();) {
        const QChar c = FSource[i];
        if (c == u'<') {
            bool lineBreak = false;
            if (const int n = applyTag(FSource, i, look, lineBreak)) {
                if (lineBreak) append(QLatin1Char('\n'), i);
                i += n;
                continue;
            }
        } else if (c == u'&') {
            QChar decoded;
            if (const int n = entityAt(FSource, i, decoded)) {
                append(decoded, i);
                i += n;
                continue;
            }
        }
        append(c, i);
        ++i;
    }
    FSourceAt.push_back(int(FSource.size()));
}

QString HtmlText::SourceBefore(int offset) const {
    offset = std::clamp(offset, 0, int(FText.size()));
    return FSource.left(FSourceAt[std::size_t(offset)]);
}

QString HtmlText::SourceFrom(int offset) const {
    offset = std::clamp(offset, 0, int(FText.size()));
    QString prefix;
    for (const HtmlRun& r : FRuns)
        if (offset >= r.start && offset < r.start + r.length) prefix = reopening(r);
    return prefix + FSource.mid(FSourceAt[std::size_t(offset)]);
}

QFont HtmlText::RunFont(const QFont& base, const HtmlRun& run) {
    QFont f = base;
    if (run.bold) f.setBold(true);
    if (run.italic) f.setItalic(true);
    if (run.underline) f.setUnderline(true);
    if (run.strikeOut) f.setStrikeOut(true);
    if (run.shift != 0) {
        if (f.pixelSize() > 0) f.setPixelSize(std::max(1, f.pixelSize() * 2 / 3));
        else f.setPointSizeF(f.pointSizeF() * 2 / 3);
    }
    return f;
}

QList<QTextLayout::FormatRange> HtmlText::Formats(const QFont& base) const {
    QList<QTextLayout::FormatRange> formats;
    for (const HtmlRun& r : FRuns) {
        if (!r.bold && !r.italic && !r.underline && !r.strikeOut && r.shift == 0) continue;
        QTextLayout::FormatRange range;
        range.start = r.start;
        range.length = r.length;
        // Sizes as the drawing uses them, so that lines break where they are drawn.
        range.format.setFont(RunFont(base, r));
        formats.push_back(range);
    }
    return formats;
}

void HtmlText::DrawLine(QPainter& painter, int start, int length, const QFont& base, const QColor& color,
                        QPointF at) const {
    const int end = start + length;
    const QFontMetricsF baseMetrics(base, painter.device());
    qreal x = at.x();
    for (const HtmlRun& r : FRuns) {
        const int from = std::max(start, r.start);
        const int to = std::min(end, r.start + r.length);
        if (to <= from) continue;
        const QString piece = FText.mid(from, to - from);
        const QFont font = RunFont(base, r);
        qreal y = at.y();
        if (r.shift > 0) y -= baseMetrics.ascent() / 3;
        else if (r.shift < 0) y += baseMetrics.descent() / 2;
        painter.setFont(font);
        painter.setPen(r.color.isValid() ? r.color : color);
        painter.drawText(QPointF(x, y), piece);
        x += QFontMetricsF(font, painter.device()).horizontalAdvance(piece);
    }
}

bool HtmlText::HasMarkup(const QString& source) {
    return source.contains(u'<') || source.contains(u'&');
}

} // namespace jx::engine
