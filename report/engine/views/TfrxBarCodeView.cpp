#include "report/engine/views/TfrxBarCodeView.h"

#include "report/engine/views/BarcodeData.h"
#include "report/engine/views/BarcodeDrawing.h"
#include "report/engine/views/ZintSymbol.h"

#include <QRegularExpression>
#include <zint.h>

#include <algorithm>

using jx::engine::BarcodeDrawing;
using jx::engine::BarcodeLook;
using jx::engine::ZintSymbol;

TfrxBarCodeView::TfrxBarCodeView(QObject* owner) : TfrxView(owner) {
    Font.Name = QStringLiteral("Arial");
}

TfrxBarCodeView::~TfrxBarCodeView() = default;

void TfrxBarCodeView::GetData() { FData = jx::engine::BarcodeData(*this, Expression, Text); }

namespace {

using namespace frxbar;

int zintSymbology(TfrxBarcodeType type) {
    switch (type) {
    case bcCode_2_5_interleaved: return BARCODE_C25INTER;
    case bcCode_2_5_industrial: return BARCODE_C25IND;
    case bcCode_2_5_matrix: return BARCODE_C25STANDARD;
    case bcCode39: return BARCODE_CODE39;
    case bcCode39Extended: return BARCODE_EXCODE39;
    case bcCode128B: return BARCODE_CODE128B;
    case bcCode128A:
    case bcCode128C:
    case bcCode128: return BARCODE_CODE128;
    case bcCode93:
    case bcCode93Extended: return BARCODE_CODE93;
    case bcCodeMSI: return BARCODE_MSI_PLESSEY;
    case bcCodePostNet: return BARCODE_POSTNET;
    case bcCodeCodabar: return BARCODE_CODABAR;
    case bcCodeEAN8:
    case bcCodeEAN13:
    case bcCodeUPC_Supp2:
    case bcCodeUPC_Supp5: return BARCODE_EANX;
    case bcCodeUPC_A: return BARCODE_UPCA;
    case bcCodeUPC_E0:
    case bcCodeUPC_E1: return BARCODE_UPCE;
    case bcCodeEAN128A:
    case bcCodeEAN128B:
    case bcCodeEAN128C: return BARCODE_GS1_128;
    }
    return BARCODE_CODE128;
}

bool digits(const QString& data, std::initializer_list<qsizetype> lengths) {
    static const QRegularExpression onlyDigits(QStringLiteral("^[0-9]+$"));
    return onlyDigits.match(data).hasMatch() && std::find(lengths.begin(), lengths.end(), data.size()) != lengths.end();
}

// What the symbology's own rules refuse before zint sees the data: the
// fixed lengths of EAN/UPC (zint would pick another symbol for another
// length) and the character sets of Code 128 A and C.
QString refusal(TfrxBarcodeType type, const QString& data) {
    switch (type) {
    case bcCodeEAN13:
        return digits(data, {12, 13}) ? QString() : QStringLiteral("EAN-13 需要 12 或 13 位数字");
    case bcCodeEAN8: return digits(data, {7, 8}) ? QString() : QStringLiteral("EAN-8 需要 7 或 8 位数字");
    case bcCodeUPC_A: return digits(data, {11, 12}) ? QString() : QStringLiteral("UPC-A 需要 11 或 12 位数字");
    case bcCodeUPC_Supp2: return digits(data, {2}) ? QString() : QStringLiteral("UPC 附加码需要 2 位数字");
    case bcCodeUPC_Supp5: return digits(data, {5}) ? QString() : QStringLiteral("UPC 附加码需要 5 位数字");
    case bcCode128C:
        return digits(data, {data.size()}) && data.size() % 2 == 0 ? QString()
                                                                    : QStringLiteral("Code 128C 需要偶数位数字");
    case bcCode128A:
        for (QChar c : data)
            if (c.unicode() > 95) return QStringLiteral("Code 128A 不能编码字符“%1”").arg(c);
        return {};
    default: return {};
    }
}

bool optionalCheckDigit(int symbology) {
    return symbology == BARCODE_CODE39 || symbology == BARCODE_EXCODE39 || symbology == BARCODE_C25INTER ||
           symbology == BARCODE_C25IND || symbology == BARCODE_C25STANDARD || symbology == BARCODE_CODABAR ||
           symbology == BARCODE_MSI_PLESSEY;
}

} // namespace

TfrxBarCodeView::DrawnSettings TfrxBarCodeView::Settings() const {
    return {BarType, Zoom, CalcCheckSum, ShowText, AutoSize, Width(), Height()};
}

std::shared_ptr<const jx::engine::ViewDrawing> TfrxBarCodeView::Drawing() const {
    const QString data = Data();
    const BarcodeLook look = BarcodeLook::Of(Rotation, HAlign, Font, ColorBar);
    return FLast.Get({data, look, Settings()}, [&] { return MakeDrawing(data, look); });
}

std::shared_ptr<const jx::engine::ViewDrawing> TfrxBarCodeView::MakeDrawing(const QString& data, const BarcodeLook& look) const {
    std::shared_ptr<const jx::engine::ViewDrawing> drawing;
    if (data.isEmpty()) {
        drawing = std::make_shared<BarcodeDrawing>(look);
    } else if (const QString refused = refusal(BarType, data); !refused.isEmpty()) {
        drawing = std::make_shared<BarcodeDrawing>(BarcodeDrawing::ErrorText(refused), look);
    } else {
        jx::engine::BarcodeRecipe recipe;
        recipe.Symbology = zintSymbology(BarType);
        recipe.Data = data;
        recipe.ShowText = ShowText;
        if (CalcCheckSum && optionalCheckDigit(recipe.Symbology)) recipe.Option2 = 1;
        if (recipe.Symbology == BARCODE_GS1_128) recipe.InputModeFlags = GS1PARENS_MODE;
        const bool turned = look.Rotation == 90 || look.Rotation == 270;
        const double length = turned ? Height() : Width();
        const double thickness = turned ? Width() : Height();
        recipe.Box = QSizeF(length, thickness);
        const double moduleMm = std::max(0.01, Zoom) * 25.4 / 96;
        // Two zint units to the module.
        recipe.UnitsPerMm = 2 / moduleMm;
        // The room the text and guard bars take beside the bars depends on
        // the symbology and the text only, so one trial layout serves every
        // record; so does the width when the modules have a fixed size.
        const int besideKey = recipe.Symbology << 1 | int(ShowText);
        if (!AutoSize || length <= 0 || FBesideBarsKey != besideKey) {
            ZintSymbol trial(recipe.Symbology);
            trial->show_hrt = recipe.ShowText;
            trial->option_2 = recipe.Option2;
            trial->input_mode |= recipe.InputModeFlags;
            if (trial.Encode(data.toUtf8())) {
                FBesideBars = trial->vector->height - 2 * trial->height;
                FBesideBarsKey = besideKey;
                if (!AutoSize && length > 0) recipe.UnitsPerMm = trial->vector->width / length;
            }
        }
        recipe.Height = float(std::max(1.0, (thickness * recipe.UnitsPerMm - FBesideBars) / 2));
        drawing = std::make_shared<BarcodeDrawing>(std::move(recipe), look, jx::engine::BarcodeFace::Keep(FFace, look.Font));
    }
    return drawing;
}
