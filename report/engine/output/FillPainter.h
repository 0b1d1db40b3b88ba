#pragma once
// Paints the fills of views on any device: brush patterns, gradients of
// every style and glass, as vectors so that prints and PDF stay sharp.
#include "report/engine/TfrxFill.h"

#include <QColor>
#include <QRectF>

class QPainter;
class QPainterPath;

namespace jx::engine {

// Fills `area` (device units; a rectangle for most views, the outline of a
// shape) at k device units per mm.
void PaintAreaFill(QPainter& painter, const QPainterPath& area, const TfrxAreaFill& fill, double k);

// A gradient over `box` from `begin` to `end`: left to right (horizontal),
// top to bottom (vertical), from the edges in to the middle line
// (VertCenter: top and bottom edges; HorizCenter: left and right edges) or
// to the centre (elliptic, rectangle). An invalid colour is the other one,
// transparent.
void PaintGradient(QPainter& painter, const QRectF& box, QColor begin, QColor end, frxfill::TfrxGradientStyle style);

} // namespace jx::engine
