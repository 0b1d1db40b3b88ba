#include "report/engine/output/PageRenderer.h"

#include "report/engine/output/FillPainter.h"
#include "report/engine/output/FramePainter.h"
#include "report/engine/prepare/TextLayout.h"
#include "report/engine/views/MemoHtmlText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <optional>

namespace jx::engine {
namespace {

QRectF toDevice(const QRectF& mm, double k) {
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k);
}

void drawFrame(QPainter& painter, const PreparedObject& o, const QRectF& r, double k) {
    PaintFrame(painter, o.Frame, r, k);
}

// A justified line: the room left over goes into the gaps between words,
// or between characters in a line without blanks (Chinese text).
void drawJustified(QPainter& painter, const LaidOutLine& line, const QFont& font, QPointF at, qreal width) {
    const QFontMetricsF metrics(font, painter.device());
    const bool words = line.text.contains(u' ');
    QStringList pieces;
    if (words) {
        pieces = line.text.split(u' ', Qt::SkipEmptyParts);
    } else {
        for (qsizetype i = 0; i < line.text.size(); ++i) {
            const qsizetype n = line.text[i].isHighSurrogate() && i + 1 < line.text.size() ? 2 : 1;
            pieces << line.text.mid(i, n);
            i += n - 1;
        }
    }
    if (pieces.size() < 2) {
        painter.drawText(at, line.text);
        return;
    }
    qreal used = 0;
    for (const QString& piece : pieces) used += metrics.horizontalAdvance(piece);
    const qreal gap = (width - used) / qreal(pieces.size() - 1);
    qreal x = at.x();
    for (const QString& piece : pieces) {
        painter.drawText(QPointF(x, at.y()), piece);
        x += metrics.horizontalAdvance(piece) + gap;
    }
}

void drawText(QPainter& painter, const PreparedObject& o, const QRectF& r, double k) {
    if (!o.Style) return;
    const TextStyle& s = *o.Style;
    if (o.Text.isEmpty() && !s.Underlines) return;
    painter.save();
    if (s.Clipped) painter.setClipRect(r, Qt::IntersectClip);
    // Turned text is laid out in the turned rectangle.
    QRectF box = r;
    const int rotation = ((s.Rotation % 360) + 360) % 360;
    if (rotation != 0) {
        painter.translate(r.center());
        painter.rotate(-rotation);
        const bool sideways = rotation == 90 || rotation == 270;
        const QSizeF size = sideways ? QSizeF(r.height(), r.width()) : r.size();
        box = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
    }
    const QRectF inner = box.adjusted(s.GapX * k, s.GapY * k, -s.GapX * k, -s.GapY * k);
    const QFont font = DeviceFont(s, painter.device(), k);
    std::optional<HtmlText> html;
    if (s.Html && HtmlText::HasMarkup(o.Text)) html.emplace(o.Text);
    const LaidOutText laid =
        html ? LayoutText(html->Text(), font, painter.device(), inner.width(), s.LineSpacing * k, s.WordWrap,
                          html->Formats(font), s.ParagraphGap * k)
             : LayoutText(o.Text, font, painter.device(), inner.width(), s.LineSpacing * k, s.WordWrap, {},
                          s.ParagraphGap * k);
    const qreal textHeight = laid.height() - (laid.lines.empty() ? 0 : s.LineSpacing * k);
    qreal y = inner.top();
    if (s.VAlign == frx::vaBottom) y = inner.bottom() - textHeight;
    else if (s.VAlign == frx::vaCenter) y = inner.top() + (inner.height() - textHeight) / 2;
    if (s.Underlines && laid.lineHeight > 0) {
        // Ruled like writing paper: a line under each text line, on down to
        // the memo's bottom.
        TfrxFrame rule = o.Frame;
        rule.Style = frx::fsSolid;
        QPen pen = FramePen(rule, k);
        pen.setWidthF(qMax(pen.widthF(), 0.1 * k));
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        for (qreal line = y + laid.lineHeight; line <= box.bottom() + 1e-6; line += laid.lineHeight)
            painter.drawLine(QPointF(box.left(), line), QPointF(box.right(), line));
    }
    painter.setFont(font);
    painter.setPen(s.Font.Color.isValid() ? s.Font.Color : QColor(Qt::black));
    for (const LaidOutLine& line : laid.lines) {
        qreal x = inner.left() + line.indent;
        if (s.HAlign == frx::haRight) x = inner.right() - line.width;
        else if (s.HAlign == frx::haCenter) x = inner.left() + (inner.width() - line.width) / 2;
        if (html)
            html->DrawLine(painter, line.start, int(line.text.size()), font,
                           s.Font.Color.isValid() ? s.Font.Color : QColor(Qt::black), QPointF(x, y + laid.ascent));
        else if (s.HAlign == frx::haBlock && !line.paragraphEnd)
            drawJustified(painter, line, font, QPointF(x, y + laid.ascent), inner.width() - line.indent);
        else
            painter.drawText(QPointF(x, y + laid.ascent), line.text);
        y += laid.lineHeight;
    }
    painter.restore();
}

void drawPicture(QPainter& painter, const PreparedObject& o, const QRectF& r, double k) {
    if (!o.Picture || o.Picture->isNull()) return;
    const QImage& picture = *o.Picture;
    QSizeF size;
    if (o.PictureStretched) {
        size = r.size();
        if (o.KeepAspectRatio) {
            size = QSizeF(picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
        }
    } else {
        // The picture's own size: its resolution, or 96 dots per inch.
        const double dpmX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 96 / 0.0254;
        const double dpmY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 96 / 0.0254;
        size = QSizeF(picture.width() / dpmX * 1000 * k, picture.height() / dpmY * 1000 * k);
    }
    QPointF at = r.topLeft();
    if (o.Center) at = r.center() - QPointF(size.width() / 2, size.height() / 2);
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(at, size), picture);
    painter.restore();
}

// The background of a view's rectangle: its colour, or its fill.
void fillBox(QPainter& painter, const PreparedObject& o, const QRectF& r, double k) {
    if (o.AreaFill) {
        QPainterPath area;
        area.addRect(r);
        PaintAreaFill(painter, area, *o.AreaFill, k);
    } else if (o.Fill.isValid()) {
        painter.fillRect(r, o.Fill);
    }
}

QPainterPath shapeOutline(const PreparedObject& o, const QRectF& r, double k) {
    QPainterPath path;
    switch (o.Shape) {
    case frx::skRectangle: path.addRect(r); break;
    case frx::skRoundRectangle: path.addRoundedRect(r, o.Curve * k, o.Curve * k); break;
    case frx::skEllipse: path.addEllipse(r); break;
    case frx::skTriangle:
        path.addPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        path.closeSubpath();
        break;
    case frx::skDiamond:
        path.addPolygon(QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                   QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
        path.closeSubpath();
        break;
    case frx::skDiagonal1:
    case frx::skDiagonal2: break;
    }
    return path;
}

void drawShape(QPainter& painter, const PreparedObject& o, const QRectF& r, double k) {
    painter.save();
    if (o.AreaFill) {
        const QPainterPath outline = shapeOutline(o, r, k);
        if (!outline.isEmpty()) PaintAreaFill(painter, outline, *o.AreaFill, k);
    }
    painter.setPen(FramePen(o.Frame, k));
    painter.setBrush(o.Fill.isValid() && !o.AreaFill ? QBrush(o.Fill) : QBrush(Qt::NoBrush));
    switch (o.Shape) {
    case frx::skRectangle: painter.drawRect(r); break;
    case frx::skRoundRectangle: painter.drawRoundedRect(r, o.Curve * k, o.Curve * k); break;
    case frx::skEllipse: painter.drawEllipse(r); break;
    case frx::skTriangle:
        painter.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        break;
    case frx::skDiamond:
        painter.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                       QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
        break;
    case frx::skDiagonal1: painter.drawLine(r.bottomLeft(), r.topRight()); break;
    case frx::skDiagonal2: painter.drawLine(r.topLeft(), r.bottomRight()); break;
    }
    painter.restore();
}

} // namespace

void DrawPreparedPage(QPainter& painter, const PreparedPage& page, double k, RenderTarget target) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PreparedObject& o : page.Objects) {
        if (!o.Printable && target == RenderTarget::Output) continue;
        QRectF r = toDevice(o.Rect, k);
        if (o.Kind != PreparedKind::Line && o.Kind != PreparedKind::Background) r = PaintShadow(painter, o.Frame, r, k);
        switch (o.Kind) {
        case PreparedKind::Text:
            fillBox(painter, o, r, k);
            drawText(painter, o, r, k);
            drawFrame(painter, o, r, k);
            break;
        case PreparedKind::Picture:
            fillBox(painter, o, r, k);
            drawPicture(painter, o, r, k);
            drawFrame(painter, o, r, k);
            break;
        case PreparedKind::Line:
            painter.setPen(FramePen(o.Frame, k));
            painter.drawLine(r.topLeft(), r.topLeft() + QPointF(r.width(), r.height()));
            if (o.Drawing) {
                painter.save();
                o.Drawing->Draw(painter, r, k);
                painter.restore();
            }
            break;
        case PreparedKind::Shape: drawShape(painter, o, r, k); break;
        case PreparedKind::Background: fillBox(painter, o, r, k); break;
        case PreparedKind::Drawing:
            fillBox(painter, o, r, k);
            if (o.Drawing) {
                painter.save();
                o.Drawing->Draw(painter, r, k);
                painter.restore();
            }
            drawFrame(painter, o, r, k);
            break;
        }
    }
    painter.restore();
}

QImage RenderPageImage(const PreparedPage& page, double dotsPerInch, RenderTarget target) {
    const double k = dotsPerInch / 25.4;
    QImage image(qMax(1, int(std::lround(page.Width * k))), qMax(1, int(std::lround(page.Height * k))),
                 QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawPreparedPage(painter, page, k, target);
    painter.end();
    return image;
}

} // namespace jx::engine
