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

TfrxBarcode2DView::DrawnSettings TfrxBarcode2DView::Settings() const {
    return {BarType, Zoom, ShowText, QuietZone, Width(), Height()};
}

std::shared_ptr<const jx::engine::ViewDrawing> TfrxBarcode2DView::Drawing() const {
    const QString data = Data();
    const BarcodeLook look = BarcodeLook::Of(Rotation, HAlign, Font, ColorBar);
    return FLast.Get({data, look, Settings()}, [&] { return MakeDrawing(data, look); });
}

std::shared_ptr<const jx::engine::ViewDrawing> TfrxBarcode2DView::MakeDrawing(const QString& data, const BarcodeLook& look) const {
    std::shared_ptr<const jx::engine::ViewDrawing> drawing;
    if (data.isEmpty()) {
        drawing = std::make_shared<BarcodeDrawing>(look);
    } else {
        jx::engine::BarcodeRecipe recipe;
        recipe.Symbology = zintSymbology(BarType);
        recipe.Data = data;
        recipe.QuietZone = std::max(0, QuietZone);
        const bool turned = look.Rotation == 90 || look.Rotation == 270;
        recipe.Box = turned ? QSizeF(Height(), Width()) : QSizeF(Width(), Height());
        // Modules of 4 × Zoom pixels, smaller where the symbol would not fit.
        recipe.MinUnitsPerMm = 2 / (4 * std::max(0.01, Zoom) * 25.4 / 96);
        if (ShowText) recipe.TextBelow = data;
        drawing = std::make_shared<BarcodeDrawing>(std::move(recipe), look, jx::engine::BarcodeFace::Keep(FFace, look.Font));
    }
    return drawing;
}
