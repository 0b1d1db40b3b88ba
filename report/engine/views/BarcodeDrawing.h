#pragma once
// A bar code laid out by zint, drawn as vectors (sharp at any resolution)
// in the view's box: turned by its rotation, placed by its alignment, or an
// error text where the data cannot be encoded. Preparation only records
// what to encode; the symbol is laid out once, when first drawn or asked
// about, so that pages of thousands of bar codes prepare quickly.
#include "report/engine/TfrxFont.h"
#include "report/engine/TfrxTypes.h"
#include "report/engine/ViewDrawing.h"
#include "report/engine/views/BarcodeFace.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

namespace jx::engine {

class ZintSymbol;

struct BarcodeLook {
    int Rotation = 0;          // 0, 90, 180 or 270 degrees, counter-clockwise
    frx::TfrxHAlign HAlign = frx::haLeft;
    TfrxFont Font;
    QColor Bars = Qt::black;
    friend bool operator==(const BarcodeLook&, const BarcodeLook&) = default;

    // A view's look: its rotation to the nearest quarter turn, black bars
    // where its bar colour is not set.
    static BarcodeLook Of(int rotation, frx::TfrxHAlign hAlign, const TfrxFont& font, const QColor& bars);
};

// What zint encodes and how large it is drawn.
struct BarcodeRecipe {
    int Symbology = 0;
    QString Data;
    bool ShowText = false;     // zint's readable text
    int Option2 = 0;
    int InputModeFlags = 0;
    int QuietZone = 0;         // modules
    float Height = 0;          // bar height in modules; 0: zint's own
    // Zint units (two to the module) per mm; 0: fitted into the box, at
    // least MinUnitsPerMm.
    double UnitsPerMm = 0;
    double MinUnitsPerMm = 0;
    QSizeF Box;                // mm: length along the symbol, then across
    QString TextBelow;         // written below the symbol by us
};

class BarcodeDrawing : public ViewDrawing {
public:
    // face: the font of the readable text, shared by the view's drawings.
    BarcodeDrawing(BarcodeRecipe recipe, const BarcodeLook& look, std::shared_ptr<const BarcodeFace> face);
    // A drawing of data refused before encoding.
    BarcodeDrawing(const QString& error, const BarcodeLook& look);
    // Nothing to draw (no data).
    explicit BarcodeDrawing(const BarcodeLook& look);
    ~BarcodeDrawing() override;

    void Draw(QPainter& painter, const QRectF& box, double unitsPerMm) const override;

    // Why the data could not be encoded; empty when it was.
    QString Error() const;
    bool IsEmpty() const;
    // The symbol's size in mm as drawn (length along the bars' direction first).
    QSizeF SymbolSize() const;

    // The message of data that cannot be encoded.
    static QString ErrorText(const QString& cause);

private:
    struct Label {
        QPointF At;   // baseline anchor
        double Size;  // font size
        int HAlign;   // 0 centre, 1 left, 2 right
        QString Text;
        std::vector<quint32> Glyphs; // of the face; empty: drawn as text
    };
    struct Shapes {
        // Bars as rectangles: outputs draw them as one rectangle operation
        // each (PDF "re"), far shorter than paths. Bars that share their top
        // and height are kept one unit high at the top, and stretched by
        // the drawing's transform, so their numbers stay short.
        std::vector<QRectF> Rects;
        double BarsTop = 0;
        double BarsHeight = 1;
        QPainterPath Others;  // hexagons and dots
        QPainterPath Ground;  // shapes in the ground colour over the bars
        std::vector<Label> Labels;
        QSizeF Size;          // zint units
        double UnitsPerMm = 1;
        QString Error;
    };
    const Shapes& laidOut() const;
    void layOut(Shapes& shapes) const;
    // offset: of the symbol's origin in the painter's coordinates.
    void drawLabel(QPainter& painter, const Label& label, double scale, double unitsPerMm, QPointF offset) const;

    BarcodeRecipe FRecipe;
    BarcodeLook FLook;
    std::shared_ptr<const BarcodeFace> FFace;
    bool FEncode = false;
    mutable std::once_flag FOnce;
    // Laid out when first drawn or asked about: rows prepared by the
    // thousand carry only their recipe.
    mutable std::unique_ptr<Shapes> FShapes;
};

} // namespace jx::engine
