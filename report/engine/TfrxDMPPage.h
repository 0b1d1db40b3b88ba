#pragma once
// A page for dot-matrix printers. Its objects stand on a character grid
// (a column is 1/10 inch, a row 17 screen units) and print in the
// printer's fixed-pitch type; here it prints as an ordinary page, its
// memos in a fixed-pitch font of the same pitch. FontStyle is the type of
// memos that name none of their own.
#include "report/engine/TfrxReportPage.h"

namespace frxdmp {
Q_NAMESPACE

enum TfrxDMPFontStyle {
    fsxBold = 0x1,
    fsxItalic = 0x2,
    fsxUnderline = 0x4,
    fsxSuperScript = 0x8,
    fsxSubScript = 0x10,
    fsxCondensed = 0x20,
    fsxWide = 0x40,
    fsx12cpi = 0x80,
    fsx15cpi = 0x100,
};
Q_DECLARE_FLAGS(TfrxDMPFontStyles, TfrxDMPFontStyle)
Q_FLAG_NS(TfrxDMPFontStyles)

} // namespace frxdmp

class TfrxDMPPage : public TfrxReportPage {
    Q_OBJECT
    Q_PROPERTY(frxdmp::TfrxDMPFontStyles FontStyle MEMBER FontStyle)
public:
    using TfrxReportPage::TfrxReportPage;
    frxdmp::TfrxDMPFontStyles FontStyle;
};
