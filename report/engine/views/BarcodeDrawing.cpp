#include "report/engine/views/BarcodeDrawing.h"

#include "report/engine/prepare/TextLayout.h"
#include "report/engine/views/ZintSymbol.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <QtMath>
#include <zint.h>

#include <algorithm>
#include <cmath>

namespace jx::engine {

namespace {

QPolygonF hexagon(const zint_vector_hexagon& h) {
    QPolygonF points;
    for (int i = 0; i < 6; ++i) {
        const double a = qDegreesToRadians(30.0 + 60.0 * i + h.rotation);
        points << QPointF(h.x + h.diameter / 2 * std::cos(a), h.y + h.diameter / 2 * std::sin(a));
    }
    return points;
}

void addCircle(QPainterPath& path, const zint_vector_circle& c) {
    const double r = c.diameter / 2;
    if (c.width <= 0) {
        path.addEllipse(QPointF(c.x, c.y), r, r);
        return;
    }
    // A ring: the outer and inner edges of its stroke, filled odd-even.
    path.addEllipse(QPointF(c.x, c.y), r + c.width / 2, r + c.width / 2);
    path.addEllipse(QPointF(c.x, c.y), r - c.width / 2, r - c.width / 2);
}

} // namespace

BarcodeDrawing::BarcodeDrawing(ZintSymbol& symbol, double unitsPerMm, const BarcodeLook& look, const QString& textBelow)
    : FLook(look), FUnitsPerMm(unitsPerMm) {
    const zint_vector* vector = symbol->vector;
    if (!vector) return;
    FSize = QSizeF(vector->width, vector->height);
    for (const zint_vector_rect* r = vector->rectangles; r; r = r->next) FBars.addRect(QRectF(r->x, r->y, r->width, r->height));
    for (const zint_vector_hexagon* h = vector->hexagons; h; h = h->next) FBars.addPolygon(hexagon(*h));
    FGround.setFillRule(Qt::OddEvenFill);
    for (const zint_vector_circle* c = vector->circles; c; c = c->next) addCircle(c->colour ? FGround : FBars, *c);
    for (const zint_vector_string* s = vector->strings; s; s = s->next)
        FLabels.push_back({QPointF(s->x, s->y), s->fsize, s->halign,
                           QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length)});
    if (!textBelow.isEmpty()) {
        // The font's size in zint units, a line below the symbol.
        const double size = look.Font.Size * 25.4 / 72 * unitsPerMm;
        FLabels.push_back({QPointF(FSize.width() / 2, FSize.height() + size), size, 0, textBelow});
        FSize.setHeight(FSize.height() + size * 1.3);
    }
}

BarcodeDrawing::BarcodeDrawing(const QString& error, const BarcodeLook& look) : FLook(look), FError(error) {}

void BarcodeDrawing::Draw(QPainter& painter, const QRectF& box, double k) const {
    if (!FError.isEmpty()) {
        QFont font = OutputFont(FLook.Font);
        font.setPixelSize(std::max(1, int(std::lround(2.5 * k))));
        painter.setFont(font);
        painter.setPen(Qt::red);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, FError);
        return;
    }
    if (FBars.isEmpty()) return;
    QTransform turn;
    switch (FLook.Rotation) {
    case 90: turn.translate(box.left(), box.bottom()).rotate(-90); break;
    case 180: turn.translate(box.right(), box.bottom()).rotate(180); break;
    case 270: turn.translate(box.right(), box.top()).rotate(90); break;
    default: turn.translate(box.left(), box.top()); break;
    }
    const double length = FLook.Rotation == 90 || FLook.Rotation == 270 ? box.height() : box.width();
    const double s = k / FUnitsPerMm; // device units per zint unit
    double x = 0;
    if (FLook.HAlign == frx::haRight) x = length - FSize.width() * s;
    else if (FLook.HAlign == frx::haCenter) x = (length - FSize.width() * s) / 2;
    painter.setTransform(turn, true);
    painter.translate(x, 0);

    painter.save();
    painter.scale(s, s);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(FBars, FLook.Bars);
    if (!FGround.isEmpty()) painter.fillPath(FGround, Qt::white);
    painter.restore();

    if (FLabels.empty()) return;
    QFont font = OutputFont(FLook.Font);
    painter.setPen(FLook.Font.Color);
    for (const Label& label : FLabels) {
        font.setPixelSize(std::max(1, int(std::lround(label.Size * s))));
        painter.setFont(font);
        const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(label.Text);
        double left = label.At.x() * s;
        if (label.HAlign == 0) left -= width / 2;
        else if (label.HAlign == 2) left -= width;
        painter.drawText(QPointF(left, label.At.y() * s), label.Text);
    }
}

} // namespace jx::engine
