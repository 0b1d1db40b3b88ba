#include "report/engine/designer/WorkspaceRuler.h"

#include "report/engine/designer/DesignerWorkspace.h"

#include <QPainter>
#include <cmath>

namespace jx::engine {

namespace {
constexpr int kThickness = 20;
} // namespace

WorkspaceRuler::WorkspaceRuler(DesignerWorkspace& workspace, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), FWorkspace(workspace), FOrientation(orientation) {
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("HorizontalRuler") : QStringLiteral("VerticalRuler"));
    if (orientation == Qt::Horizontal) setFixedHeight(kThickness);
    else setFixedWidth(kThickness);
}

QSize WorkspaceRuler::sizeHint() const { return {kThickness, kThickness}; }

int WorkspaceRuler::OriginPixel() const {
    const QPoint paper = FWorkspace.Canvas().mapTo(&FWorkspace, FWorkspace.CanvasPointOf(QPointF(0, 0)));
    const QPoint here = mapTo(&FWorkspace, QPoint(0, 0));
    return FOrientation == Qt::Horizontal ? paper.x() - here.x() : paper.y() - here.y();
}

void WorkspaceRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    if (FOrientation == Qt::Horizontal) painter.drawLine(0, height() - 1, width(), height() - 1);
    else painter.drawLine(width() - 1, 0, width() - 1, height());

    const double k = FWorkspace.PixelsPerMm();
    const int origin = OriginPixel();
    const int length = FOrientation == Qt::Horizontal ? width() : height();
    // Ticks every millimetre when they are far enough apart, else every 5.
    const int step = k >= 3 ? 1 : 5;
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    const int first = int(std::floor(-origin / k / step)) * step;
    for (int mm = first;; mm += step) {
        const int at = origin + int(std::lround(mm * k));
        if (at > length) break;
        if (at < 0) continue;
        const int tick = mm % 10 == 0 ? kThickness - 4 : mm % 5 == 0 ? 7 : 4;
        if (FOrientation == Qt::Horizontal) painter.drawLine(at, kThickness - 1 - tick, at, kThickness - 1);
        else painter.drawLine(kThickness - 1 - tick, at, kThickness - 1, at);
        if (mm % 10 != 0 || (k * 10 < 18 && mm % 50 != 0)) continue;
        const QString label = QString::number(mm / 10);  // centimetres, as designers label them
        if (FOrientation == Qt::Horizontal) {
            painter.drawText(QPoint(at + 2, 10), label);
        } else {
            painter.save();
            painter.translate(10, at + 2);
            painter.rotate(90);
            painter.drawText(QPoint(0, 0), label);
            painter.restore();
        }
    }
}

} // namespace jx::engine
