#pragma once
// What a view draws by itself on a prepared page (bar codes): made once while
// the report is prepared, drawn by every output at that output's resolution.
#include <QRectF>

class QPainter;

namespace jx::engine {

class ViewDrawing {
public:
    virtual ~ViewDrawing() = default;
    // Draws into `box` (device units) at unitsPerMm device units per mm.
    virtual void Draw(QPainter& painter, const QRectF& box, double unitsPerMm) const = 0;
};

} // namespace jx::engine
