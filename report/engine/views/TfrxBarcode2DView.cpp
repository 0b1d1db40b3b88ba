#include "report/engine/views/TfrxBarcode2DView.h"

#include "report/engine/views/BarcodeData.h"
#include "report/engine/views/BarcodeDrawing.h"
#include "report/engine/views/ZintSymbol.h"

#include <zint.h>

#include <algorithm>

using jx::engine::BarcodeDrawing;
using jx::engine::BarcodeLook;
using jx::engine::ZintSymbol;

TfrxBarcode2DView::TfrxBarcode2DView(QObject* owner) : TfrxStretcheable(owner) {
    Font.Name = QStringLiteral("Arial");
}

TfrxBarcode2DView::~TfrxBarcode2DView() = default;

void TfrxBarcode2DView::GetData() { FData = jx::engine::BarcodeData(*this, Expression, Text); }

namespace {

int zintSymbology(frxbar::TfrxBarcode2DType type) {
    switch (type) {
    case frxbar::bcCodePDF417: return BARCODE_PDF417;
    case frxbar::bcCodeDataMatrix: return BARCODE_DATAMATRIX;
    case frxbar::bcCodeQR: return BARCODE_QRCODE;
    }
    return BARCODE_QRCODE;
}

} // namespace

std::shared_ptr<const jx::engine::ViewDrawing> TfrxBarcode2DView::Drawing() const {
    const QString data = Data();
    BarcodeLook look;
    look.Rotation = jx::engine::QuarterTurn(Rotation);
    look.HAlign = HAlign;
    look.Font = Font;
    look.Bars = ColorBar.isValid() ? ColorBar : QColor(Qt::black);
    look.Box = QSizeF(Width(), Height());
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                            .arg(int(BarType))
                            .arg(look.Rotation)
                            .arg(Zoom)
                            .arg(int(ShowText) | int(HAlign) << 1 | QuietZone << 4)
                            .arg(Width())
                            .arg(Height())
                            .arg(look.Bars.rgba())
                            .arg(Font.Name + QString::number(Font.Size) + QString::number(int(Font.Style)) +
                                 QString::number(Font.Color.rgba()))
                            .arg(data);
    if (FDrawing && key == FDrawingKey) return FDrawing;

    std::shared_ptr<const jx::engine::ViewDrawing> drawing;
    if (data.isEmpty()) {
        drawing = std::make_shared<BarcodeDrawing>(look);
    } else {
        ZintSymbol symbol(zintSymbology(BarType));
        symbol->whitespace_width = std::max(0, QuietZone);
        symbol->whitespace_height = std::max(0, QuietZone);
        if (!symbol.Encode(data.toUtf8())) {
            drawing = std::make_shared<BarcodeDrawing>(QStringLiteral("条码数据无效：%1").arg(symbol.Error()), look);
        } else {
            const bool turned = look.Rotation == 90 || look.Rotation == 270;
            const double length = turned ? Height() : Width();
            const double thickness = turned ? Width() : Height();
            const double textMm = ShowText ? Font.Size * 25.4 / 72 * 1.3 : 0;
            const double moduleMm = 4 * std::max(0.01, Zoom) * 25.4 / 96;
            // Modules of the zoomed size, smaller where the symbol would not fit.
            double unitsPerMm = 2 / moduleMm;
            if (length > 0) unitsPerMm = std::max(unitsPerMm, symbol->vector->width / length);
            if (thickness - textMm > 0) unitsPerMm = std::max(unitsPerMm, symbol->vector->height / (thickness - textMm));
            drawing = std::make_shared<BarcodeDrawing>(symbol, unitsPerMm, look, ShowText ? data : QString());
        }
    }
    FDrawingKey = key;
    FDrawing = drawing;
    return drawing;
}
