#include "report/engine/template/FormatColors.h"

#include "report/engine/data/AsciiCase.h"

namespace jx::engine {

namespace {

struct NamedColor {
    const char* name;
    qint64 value; // colour number as the file writes it
};

constexpr qint64 kSystem = -0x1000000; // $FF000000 as a signed 32-bit value
constexpr qint64 kNone = 0x1FFFFFFF;
constexpr qint64 kDefault = 0x20000000;

constexpr NamedColor kNames[] = {
    {"clBlack", 0x000000},    {"clMaroon", 0x000080},       {"clGreen", 0x008000},
    {"clOlive", 0x008080},    {"clNavy", 0x800000},         {"clPurple", 0x800080},
    {"clTeal", 0x808000},     {"clGray", 0x808080},         {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},      {"clLime", 0x00FF00},         {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},     {"clFuchsia", 0xFF00FF},      {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},    {"clMoneyGreen", 0xC0DCC0},   {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},    {"clMedGray", 0xA4A0A0},      {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},   {"clNone", kNone},            {"clDefault", kDefault},
    {"clScrollBar", kSystem + 0},        {"clBackground", kSystem + 1},
    {"clActiveCaption", kSystem + 2},    {"clInactiveCaption", kSystem + 3},
    {"clMenu", kSystem + 4},             {"clWindow", kSystem + 5},
    {"clWindowFrame", kSystem + 6},      {"clMenuText", kSystem + 7},
    {"clWindowText", kSystem + 8},       {"clCaptionText", kSystem + 9},
    {"clActiveBorder", kSystem + 10},    {"clInactiveBorder", kSystem + 11},
    {"clAppWorkSpace", kSystem + 12},    {"clHighlight", kSystem + 13},
    {"clHighlightText", kSystem + 14},   {"clBtnFace", kSystem + 15},
    {"clBtnShadow", kSystem + 16},       {"clGrayText", kSystem + 17},
    {"clBtnText", kSystem + 18},         {"clInactiveCaptionText", kSystem + 19},
    {"clBtnHighlight", kSystem + 20},    {"cl3DDkShadow", kSystem + 21},
    {"cl3DLight", kSystem + 22},         {"clInfoText", kSystem + 23},
    {"clInfoBk", kSystem + 24},          {"clHotLight", kSystem + 26},
    {"clGradientActiveCaption", kSystem + 27}, {"clGradientInactiveCaption", kSystem + 28},
    {"clMenuHighlight", kSystem + 29},   {"clMenuBar", kSystem + 30},
};

// System colours of a standard desktop, as RGB, by index.
constexpr QRgb kSystemRgb[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0xB5B5B5, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};

std::optional<qint64> numberOf(const QString& text) {
    bool ok = false;
    qint64 n = 0;
    if (text.startsWith(QLatin1Char('$'))) n = text.mid(1).toLongLong(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) n = text.mid(2).toLongLong(&ok, 16);
    else n = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    // Hexadecimal system colours ($FF000008) stand for the signed value.
    if (n >= 0x80000000LL && n <= 0xFFFFFFFFLL) n -= 0x100000000LL;
    return n;
}

} // namespace

std::optional<QColor> colorFromFile(const QString& raw) {
    const QString text = raw.trimmed();
    std::optional<qint64> n;
    for (const NamedColor& c : kNames)
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) n = c.value;
    if (!n) n = numberOf(text);
    if (!n) return std::nullopt;
    if (*n == kNone || *n == kDefault) return QColor();
    if (*n < 0) {
        const qint64 index = *n - kSystem;
        if (index < 0 || index >= qint64(std::size(kSystemRgb))) return std::nullopt;
        return QColor::fromRgb(kSystemRgb[index]);
    }
    if (*n > 0xFFFFFF) return std::nullopt;
    return QColor(int(*n & 0xFF), int((*n >> 8) & 0xFF), int((*n >> 16) & 0xFF));
}

QString colorToFile(const QColor& color) {
    if (!color.isValid()) return QStringLiteral("clNone");
    const qint64 n = qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
    return QString::number(n);
}

} // namespace jx::engine
