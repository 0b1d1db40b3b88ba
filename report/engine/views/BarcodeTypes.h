#pragma once
// The symbologies of bar code views, stored in templates by key
// ("bcCode128", "bcCodeQR").
#include <QObject>

namespace frxbar {
Q_NAMESPACE

enum TfrxBarcodeType {
    bcCode_2_5_interleaved,
    bcCode_2_5_industrial,
    bcCode_2_5_matrix,
    bcCode39,
    bcCode39Extended,
    bcCode128A,
    bcCode128B,
    bcCode128C,
    bcCode93,
    bcCode93Extended,
    bcCodeMSI,
    bcCodePostNet,
    bcCodeCodabar,
    bcCodeEAN8,
    bcCodeEAN13,
    bcCodeUPC_A,
    bcCodeUPC_E0,
    bcCodeUPC_E1,
    bcCodeUPC_Supp2,
    bcCodeUPC_Supp5,
    bcCodeEAN128A,
    bcCodeEAN128B,
    bcCodeEAN128C,
    bcCode128,
};
Q_ENUM_NS(TfrxBarcodeType)

enum TfrxBarcode2DType { bcCodePDF417, bcCodeDataMatrix, bcCodeQR };
Q_ENUM_NS(TfrxBarcode2DType)

} // namespace frxbar
