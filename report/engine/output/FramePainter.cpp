#include "report/engine/output/FramePainter.h"

#include <QPainter>

namespace jx::engine {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

Qt::PenStyle penStyleOf(frx::TfrxFrameStyle style) {
    switch (style) {
    case frx::fsDash: return Qt::DashLine;
    case frx::fsDot: return Qt::DotLine;
    case frx::fsDashDot: return Qt::DashDotLine;
    case frx::fsDashDotDot: return Qt::DashDotDotLine;
    case frx::fsSolid:
    case frx::fsDouble: break;
    }
    return Qt::SolidLine;
}

// A double frame line is two thin lines a line width apart.
void paintLine(QPainter& painter, const TfrxFrame& frame, double k, QPointF a, QPointF b, QPointF inward) {
    QPen pen = FramePen(frame, k);
    if (frame.Width <= 0) return;
    if (frame.Style != frx::fsDouble) {
        painter.setPen(pen);
        painter.drawLine(a, b);
        return;
    }
    const double w = pen.widthF();
    pen.setWidthF(w / 3);
    painter.setPen(pen);
    painter.drawLine(a - inward * (w / 3), b - inward * (w / 3));
    painter.drawLine(a + inward * (w / 3), b + inward * (w / 3));
}

} // namespace

QPen FramePen(const TfrxFrame& frame, double k) {
    QPen pen(frame.Color.isValid() ? frame.Color : QColor(Qt::black));
    pen.setWidthF(qMax(frame.Width, 0.0) * kMmPerPoint * k);
    pen.setStyle(frame.Width > 0 ? penStyleOf(frame.Style) : Qt::NoPen);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void PaintFrame(QPainter& painter, const TfrxFrame& f, const QRectF& r, double k) {
    if (!f.Typ) return;
    if (f.Typ.testFlag(frx::ftTop)) paintLine(painter, f.Side(frx::ftTop), k, r.topLeft(), r.topRight(), {0, 1});
    if (f.Typ.testFlag(frx::ftBottom))
        paintLine(painter, f.Side(frx::ftBottom), k, r.bottomLeft(), r.bottomRight(), {0, -1});
    if (f.Typ.testFlag(frx::ftLeft)) paintLine(painter, f.Side(frx::ftLeft), k, r.topLeft(), r.bottomLeft(), {1, 0});
    if (f.Typ.testFlag(frx::ftRight))
        paintLine(painter, f.Side(frx::ftRight), k, r.topRight(), r.bottomRight(), {-1, 0});
}

QRectF PaintShadow(QPainter& painter, const TfrxFrame& f, const QRectF& r, double k) {
    if (!f.DropShadow || f.ShadowWidth <= 0) return r;
    const double w = std::min({f.ShadowWidth * kMmPerPoint * k, r.width() / 2, r.height() / 2});
    const QRectF view = r.adjusted(0, 0, -w, -w);
    const QColor color = f.ShadowColor.isValid() ? f.ShadowColor : QColor(Qt::black);
    // Offset by its width, as a shadow cast to the lower right.
    painter.fillRect(QRectF(view.right(), view.top() + w, w, view.height()), color);
    painter.fillRect(QRectF(view.left() + w, view.bottom(), view.width() - w, w), color);
    return view;
}

} // namespace jx::engine
