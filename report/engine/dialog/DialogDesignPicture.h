#pragma once
// Dialog pages in the designer: a picture of the form as it will come up
// (a caption bar above the client area with the controls), measured in the
// form's screen pixels.
#include <QPointF>
#include <QRectF>
#include <QSize>

class QPainter;
class TfrxComponent;
class TfrxDialogControl;
class TfrxDialogPage;

namespace jx::engine {

// The picture's size: the client area and the caption bar above it.
QSize DialogDesignSize(const TfrxDialogPage& page);
// Paints the picture at the painter's origin, `scale` painter units to a
// form pixel. Nothing of the page changes.
void PaintDialogDesign(QPainter& painter, const TfrxDialogPage& page, double scale);
// Where a control lies in the picture.
QRectF DialogControlRect(const TfrxDialogControl& control);
// Where the controls inside a page or container control count their Left
// and Top from, in the picture.
QPointF DialogClientOrigin(const TfrxComponent& container);

} // namespace jx::engine
