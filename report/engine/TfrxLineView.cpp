#include "report/engine/TfrxLineView.h"

#include "report/engine/output/FramePainter.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>

namespace {

class ArrowDrawing : public jx::engine::ViewDrawing {
public:
    ArrowDrawing(const TfrxFrame& frame, bool atStart, bool atEnd, double length, double width, bool solid)
        : FFrame(frame), FStart(atStart), FEnd(atEnd), FLength(length), FWidth(width), FSolid(solid) {}

    // `box` runs from the line's start (top left) to its end.
    void Draw(QPainter& painter, const QRectF& box, double k) const override {
        const QPointF from = box.topLeft();
        const QPointF to = from + QPointF(box.width(), box.height());
        if (QLineF(from, to).length() <= 0) return;
        QPen pen = jx::engine::FramePen(FFrame, k);
        pen.setStyle(Qt::SolidLine);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(FSolid ? QBrush(pen.color()) : QBrush(Qt::NoBrush));
        if (FStart) head(painter, to, from, k);
        if (FEnd) head(painter, from, to, k);
    }

private:
    // An arrowhead at `tip` of the line coming from `tail`.
    void head(QPainter& painter, QPointF tail, QPointF tip, double k) const {
        const QLineF line(tip, tail);
        const QPointF along = (line.p2() - line.p1()) / line.length();
        const QPointF across(-along.y(), along.x());
        const QPointF base = tip + along * (FLength * k);
        const QPointF left = base + across * (FWidth * k);
        const QPointF right = base - across * (FWidth * k);
        if (FSolid) painter.drawPolygon(QPolygonF({tip, left, right}));
        else painter.drawPolyline(QPolygonF({left, tip, right}));
    }

    TfrxFrame FFrame;
    bool FStart, FEnd;
    double FLength, FWidth;
    bool FSolid;
};

} // namespace

TfrxLineView::TfrxLineView(QObject* owner) : TfrxView(owner) {}
TfrxLineView::~TfrxLineView() = default;

std::shared_ptr<const jx::engine::ViewDrawing> TfrxLineView::Drawing() const {
    if (!ArrowStart && !ArrowEnd) return nullptr;
    return FLast.Get(Key{Frame, ArrowStart, ArrowEnd, ArrowLength, ArrowWidth, ArrowSolid}, [&] {
        return std::make_shared<ArrowDrawing>(Frame, ArrowStart, ArrowEnd, ArrowLength, ArrowWidth, ArrowSolid);
    });
}
