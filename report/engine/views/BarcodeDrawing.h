#pragma once
// A bar code laid out by zint, drawn as vectors (sharp at any resolution)
// in the view's box: turned by its rotation, placed by its alignment, or an
// error text where the data cannot be encoded.
#include "report/engine/TfrxFont.h"
#include "report/engine/TfrxTypes.h"
#include "report/engine/ViewDrawing.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace jx::engine {

class ZintSymbol;

struct BarcodeLook {
    int Rotation = 0;          // 0, 90, 180 or 270 degrees, counter-clockwise
    frx::TfrxHAlign HAlign = frx::haLeft;
    TfrxFont Font;
    QColor Bars = Qt::black;
    QSizeF Box;                // the view's size, mm
};

class BarcodeDrawing : public ViewDrawing {
public:
    // Takes the laid-out symbol; `unitsPerMm` zint units to the millimetre.
    BarcodeDrawing(ZintSymbol& symbol, double unitsPerMm, const BarcodeLook& look, const QString& textBelow = {});
    // A drawing of the failure to encode.
    BarcodeDrawing(const QString& error, const BarcodeLook& look);
    // Nothing to draw (no data).
    explicit BarcodeDrawing(const BarcodeLook& look) : FLook(look) {}

    void Draw(QPainter& painter, const QRectF& box, double unitsPerMm) const override;

    // Why the data could not be encoded; empty when it was.
    const QString& Error() const { return FError; }
    bool IsEmpty() const { return FBars.isEmpty() && FError.isEmpty(); }
    // The symbol's size in mm as drawn (length along the bars' direction first).
    QSizeF SymbolSize() const { return {FSize.width() / FUnitsPerMm, FSize.height() / FUnitsPerMm}; }

private:
    struct Label {
        QPointF At;   // baseline anchor
        double Size;  // font size
        int HAlign;   // 0 centre, 1 left, 2 right
        QString Text;
    };
    BarcodeLook FLook;
    QPainterPath FBars;         // foreground shapes
    QPainterPath FGround;       // shapes drawn in the ground colour over the bars
    std::vector<Label> FLabels;
    QSizeF FSize;               // zint units
    double FUnitsPerMm = 1;
    QString FError;
};

} // namespace jx::engine
