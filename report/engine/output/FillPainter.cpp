#include "report/engine/output/FillPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace jx::engine {

namespace {

using namespace frxfill;

QColor mix(const QColor& a, const QColor& b, double t) {
    auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

// clNone at one end of a gradient fades the other colour out.
bool resolveEnds(QColor& begin, QColor& end) {
    if (!begin.isValid() && !end.isValid()) return false;
    if (!begin.isValid()) begin = QColor(end.red(), end.green(), end.blue(), 0);
    if (!end.isValid()) end = QColor(begin.red(), begin.green(), begin.blue(), 0);
    return true;
}

// Steps of a gradient: enough that neighbouring colours differ by about
// one step of a channel, and none thinner than a device unit. Gradients are
// painted as plain areas, each over the rest of the box: printers' PDF
// filters turn smooth shadings into pictures (and the text over them with).
int stepCount(const QColor& a, const QColor& b, double length) {
    const int diff = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                               std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
    return std::clamp(std::min(diff, int(length)), 1, 256);
}

enum class Steps { Across, Down, AcrossFromBothSides, DownFromBothSides, Rings, Ellipses };

void paintSteps(QPainter& painter, const QRectF& box, const QColor& begin, const QColor& end, Steps steps) {
    const bool down = steps == Steps::Down || steps == Steps::DownFromBothSides;
    const bool both = steps != Steps::Across && steps != Steps::Down;
    const double length = (down ? box.height() : steps == Steps::Across ? box.width()
                           : std::min(box.width(), box.height())) / (both ? 2 : 1);
    const int n = stepCount(begin, end, length);
    for (int i = 0; i < n; ++i) {
        const double t = n == 1 ? 0.5 : double(i) / (n - 1);
        const QColor c = mix(begin, end, t);
        const double f = double(i) / n; // how far in this step starts
        QRectF r = box;
        switch (steps) {
        case Steps::Across: r.setLeft(box.left() + box.width() * f); break;
        case Steps::Down: r.setTop(box.top() + box.height() * f); break;
        case Steps::AcrossFromBothSides: r.adjust(box.width() / 2 * f, 0, -box.width() / 2 * f, 0); break;
        case Steps::DownFromBothSides: r.adjust(0, box.height() / 2 * f, 0, -box.height() / 2 * f); break;
        case Steps::Rings:
        case Steps::Ellipses:
            r.adjust(box.width() / 2 * f, box.height() / 2 * f, -box.width() / 2 * f, -box.height() / 2 * f);
            break;
        }
        if (steps == Steps::Ellipses) {
            // The corners outside the outer ellipse keep the begin colour.
            if (i == 0) painter.fillRect(box, c);
            painter.setBrush(c);
            painter.drawEllipse(r);
        } else {
            painter.fillRect(r, c);
        }
    }
}

// Hatch lines a Windows brush pattern apart (8 pixels at 96 dpi).
void paintHatch(QPainter& painter, const QRectF& box, TBrushStyle style, const QColor& color, double k) {
    const double step = 8 * 25.4 / 96 * k;
    if (step <= 0) return;
    QPen pen(color);
    pen.setWidthF(std::max(25.4 / 96 * k * 0.75, 0.5));
    painter.setPen(pen);
    const bool across = style == bsHorizontal || style == bsCross;
    const bool down = style == bsVertical || style == bsCross;
    const bool falling = style == bsFDiagonal || style == bsDiagCross;
    const bool rising = style == bsBDiagonal || style == bsDiagCross;
    if (across)
        for (double y = box.top() + step / 2; y < box.bottom(); y += step)
            painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    if (down)
        for (double x = box.left() + step / 2; x < box.right(); x += step)
            painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    const double h = box.height();
    const double diagonalStep = step * std::sqrt(2.0);
    for (double c = -h + diagonalStep / 2; (falling || rising) && c < box.width(); c += diagonalStep) {
        if (falling) painter.drawLine(QPointF(box.left() + c, box.top()), QPointF(box.left() + c + h, box.bottom()));
        if (rising) painter.drawLine(QPointF(box.left() + c, box.bottom()), QPointF(box.left() + c + h, box.top()));
    }
}

} // namespace

void PaintGradient(QPainter& painter, const QRectF& box, QColor begin, QColor end, TfrxGradientStyle style) {
    if (box.isEmpty() || !resolveEnds(begin, end)) return;
    painter.save();
    painter.setPen(Qt::NoPen);
    switch (style) {
    case gsHorizontal: paintSteps(painter, box, begin, end, Steps::Across); break;
    case gsVertical: paintSteps(painter, box, begin, end, Steps::Down); break;
    case gsVertCenter: paintSteps(painter, box, begin, end, Steps::DownFromBothSides); break;
    case gsHorizCenter: paintSteps(painter, box, begin, end, Steps::AcrossFromBothSides); break;
    case gsElliptic: paintSteps(painter, box, begin, end, Steps::Ellipses); break;
    case gsRectangle: paintSteps(painter, box, begin, end, Steps::Rings); break;
    }
    painter.restore();
}

void PaintAreaFill(QPainter& painter, const QPainterPath& area, const TfrxAreaFill& fill, double k) {
    const QRectF box = area.boundingRect();
    if (box.isEmpty()) return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setClipPath(area, Qt::IntersectClip);
    const TfrxFill& f = fill.Fill;
    switch (fill.Type) {
    case ftBrush:
        if (f.Style == bsClear) break;
        if (fill.BackColor.isValid()) painter.fillPath(area, fill.BackColor);
        if (f.Style != bsSolid && f.ForeColor.isValid()) paintHatch(painter, box, f.Style, f.ForeColor, k);
        break;
    case ftGradient: PaintGradient(painter, box, f.StartColor, f.EndColor, f.GradientStyle); break;
    case ftGlass: {
        if (!f.Color.isValid()) break;
        painter.fillPath(area, f.Color);
        QRectF shine = box;
        switch (f.Orientation) {
        case foVertical: shine.setBottom(box.center().y()); break;
        case foVerticalMirror: shine.setTop(box.center().y()); break;
        case foHorizontal: shine.setRight(box.center().x()); break;
        case foHorizontalMirror: shine.setLeft(box.center().x()); break;
        }
        painter.fillRect(shine, mix(f.Color, QColor(Qt::white), std::clamp(f.Blend, 0.0, 1.0)));
        if (f.Hatch) paintHatch(painter, box, bsBDiagonal, f.Color.darker(115), k);
        break;
    }
    }
    painter.restore();
}

} // namespace jx::engine
