#pragma once
// The enumerations of report objects. They live in one Qt namespace so that
// templates store them by key ("fkNumeric", "haRight") and scripts find them
// as constants.
#include <QObject>

namespace frx {
Q_NAMESPACE

enum TfrxFormatKind { fkText, fkNumeric, fkDateTime, fkBoolean };
Q_ENUM_NS(TfrxFormatKind)

enum TfrxHAlign { haLeft, haRight, haCenter, haBlock };
Q_ENUM_NS(TfrxHAlign)

enum TfrxVAlign { vaTop, vaBottom, vaCenter };
Q_ENUM_NS(TfrxVAlign)

enum TfrxFrameType { ftLeft = 1, ftRight = 2, ftTop = 4, ftBottom = 8 };
Q_DECLARE_FLAGS(TfrxFrameTypes, TfrxFrameType)
Q_FLAG_NS(TfrxFrameTypes)

enum TfrxFrameStyle { fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble };
Q_ENUM_NS(TfrxFrameStyle)

enum TfrxFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
Q_DECLARE_FLAGS(TfrxFontStyles, TfrxFontStyle)
Q_FLAG_NS(TfrxFontStyles)

enum TfrxStretchMode { smDontStretch, smActualHeight, smMaxHeight };
Q_ENUM_NS(TfrxStretchMode)

// What a memo does with a value the same as the one it printed just above:
// print it, leave the memo out, print it empty, or join the two into one.
enum TfrxDuplicateMerge { dmShow, dmHide, dmClear, dmMerge };
Q_ENUM_NS(TfrxDuplicateMerge)

// How a view moves when views above it on its band grow.
enum TfrxShiftMode { smDontShift, smAlways, smWhenOverlapped };
Q_ENUM_NS(TfrxShiftMode)

// Where a view places itself on its band.
enum TfrxAlign { baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient };
Q_ENUM_NS(TfrxAlign)

enum TPrinterOrientation { poPortrait, poLandscape };
Q_ENUM_NS(TPrinterOrientation)

enum TfrxShapeKind { skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2 };
Q_ENUM_NS(TfrxShapeKind)

enum TfrxAppendBlankCells { abcNone, abcByRecordCount, abcByFreeSpace };
Q_ENUM_NS(TfrxAppendBlankCells)

enum TfrxRangeBegin { rbFirst, rbCurrent };
Q_ENUM_NS(TfrxRangeBegin)

enum TfrxRangeEnd { reLast, reCurrent, reCount };
Q_ENUM_NS(TfrxRangeEnd)

enum TfrxZoomMode { zmDefault, zmWholePage, zmPageWidth, zmManyPages };
Q_ENUM_NS(TfrxZoomMode)

enum TfrxPreviewButton {
    pbPrint = 0x1,
    pbLoad = 0x2,
    pbSave = 0x4,
    pbExport = 0x8,
    pbZoom = 0x10,
    pbFind = 0x20,
    pbOutline = 0x40,
    pbPageSetup = 0x80,
    pbTools = 0x100,
    pbEdit = 0x200,
    pbNavigator = 0x400,
    pbExportQuick = 0x800,
    pbNoClose = 0x1000,
    pbNoFullScreen = 0x2000,
    pbNoEmail = 0x4000,
};
Q_DECLARE_FLAGS(TfrxPreviewButtons, TfrxPreviewButton)
Q_FLAG_NS(TfrxPreviewButtons)

} // namespace frx

Q_DECLARE_OPERATORS_FOR_FLAGS(frx::TfrxFrameTypes)
Q_DECLARE_OPERATORS_FOR_FLAGS(frx::TfrxFontStyles)
Q_DECLARE_OPERATORS_FOR_FLAGS(frx::TfrxPreviewButtons)
