#include "report/engine/views/TfrxDMPMemoView.h"

using frxdmp::TfrxDMPFontStyles;

TfrxDMPMemoView::TfrxDMPMemoView(QObject* owner) : TfrxMemoView(owner) {
    // Text stands on the character grid, without inner margins.
    GapX = 0;
    GapY = 0;
    LineSpacing = 0;
}

TfrxDMPMemoView::~TfrxDMPMemoView() = default;

TfrxDMPFontStyles TfrxDMPMemoView::PrintStyle() const {
    if (FontStyle) return FontStyle;
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* page = qobject_cast<const TfrxDMPPage*>(p)) return page->FontStyle;
    return {};
}

TfrxFont TfrxDMPMemoView::FontOf(TfrxDMPFontStyles style, double& charSpacing) {
    double cpi = 10;
    if (style.testFlag(frxdmp::fsx12cpi)) cpi = 12;
    if (style.testFlag(frxdmp::fsx15cpi)) cpi = 15;
    // Condensed type fits 17 characters where pica fits 10.
    if (style.testFlag(frxdmp::fsxCondensed)) cpi *= 1.714;
    TfrxFont font;
    font.Name = QStringLiteral("Courier New");
    // Its characters are 0.6 of the em wide: an em of 120/cpi points makes
    // them 1/cpi inch.
    font.Size = 120 / cpi;
    font.Color = QColor(Qt::black);
    if (style.testFlag(frxdmp::fsxBold)) font.Style |= frx::fsBold;
    if (style.testFlag(frxdmp::fsxItalic)) font.Style |= frx::fsItalic;
    if (style.testFlag(frxdmp::fsxUnderline)) font.Style |= frx::fsUnderline;
    // Wide type takes two columns a character.
    charSpacing = style.testFlag(frxdmp::fsxWide) ? 25.4 / cpi : 0;
    return font;
}

void TfrxDMPMemoView::BeforePrint() {
    TfrxMemoView::BeforePrint();
    FSavedFont = Font;
    FSavedCharSpacing = CharSpacing;
    FSavedClipped = Clipped;
    Font = FontOf(PrintStyle(), CharSpacing);
    Clipped = TruncOutboundText;
}

void TfrxDMPMemoView::AfterPrint() {
    Font = FSavedFont;
    CharSpacing = FSavedCharSpacing;
    Clipped = FSavedClipped;
    TfrxMemoView::AfterPrint();
}
