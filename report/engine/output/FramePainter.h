#pragma once
// Paints the frames of views on any device: each side in its own width,
// colour and style (double lines included), and the drop shadow.
#include "report/engine/TfrxFrame.h"

#include <QPen>
#include <QRectF>

class QPainter;

namespace jx::engine {

// The pen of a frame's line at k device units per mm; none for width 0.
QPen FramePen(const TfrxFrame& frame, double k);

// The sides the frame's Typ names, around `box` (device units).
void PaintFrame(QPainter& painter, const TfrxFrame& frame, const QRectF& box, double k);

// With DropShadow: paints the shadow along the right and bottom edges of
// `box` and answers the box left for the view; `box` itself otherwise.
QRectF PaintShadow(QPainter& painter, const TfrxFrame& frame, const QRectF& box, double k);

} // namespace jx::engine
