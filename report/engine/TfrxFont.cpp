#include "report/engine/TfrxFont.h"

QFont TfrxFont::toQFont() const {
    QFont font(Name);
    font.setPointSizeF(Size > 0 ? Size : 9);
    font.setBold(Style.testFlag(frx::fsBold));
    font.setItalic(Style.testFlag(frx::fsItalic));
    font.setUnderline(Style.testFlag(frx::fsUnderline));
    font.setStrikeOut(Style.testFlag(frx::fsStrikeOut));
    return font;
}

TfrxFont TfrxFont::fromQFont(const QFont& font, const QColor& color) {
    TfrxFont f;
    f.Name = font.family();
    f.Size = font.pointSizeF() > 0 ? font.pointSizeF() : f.Size;
    f.Style = {};
    if (font.bold()) f.Style |= frx::fsBold;
    if (font.italic()) f.Style |= frx::fsItalic;
    if (font.underline()) f.Style |= frx::fsUnderline;
    if (font.strikeOut()) f.Style |= frx::fsStrikeOut;
    f.Color = color;
    return f;
}
