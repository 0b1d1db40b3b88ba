#pragma once
// The frame lines of a view: which sides, line width in points, colour and
// style, each side able to differ (LeftLine ...), and a drop shadow. Line
// views draw with it too.
#include "report/engine/TfrxTypes.h"

#include <QColor>
#include <optional>

// One side's line. A setting not given is the frame's own (Color, Style,
// Width), so that changing the frame changes every side that follows it.
class TfrxFrameLine {
    Q_GADGET
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(frx::TfrxFrameStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(double Width READ Width WRITE SetWidth)
public:
    QColor Color() const { return FColor.value_or(QColor(Qt::black)); }
    void SetColor(const QColor& c) { FColor = c; }
    frx::TfrxFrameStyle Style() const { return FStyle.value_or(frx::fsSolid); }
    void SetStyle(frx::TfrxFrameStyle s) { FStyle = s; }
    double Width() const { return FWidth.value_or(1); }
    void SetWidth(double w) { FWidth = w; }

    std::optional<QColor> FColor;
    std::optional<frx::TfrxFrameStyle> FStyle;
    std::optional<double> FWidth;

    friend bool operator==(const TfrxFrameLine&, const TfrxFrameLine&) = default;
};

class TfrxFrame {
    Q_GADGET
    Q_PROPERTY(frx::TfrxFrameTypes Typ MEMBER Typ)
    Q_PROPERTY(double Width MEMBER Width)
    Q_PROPERTY(QColor Color MEMBER Color)
    Q_PROPERTY(frx::TfrxFrameStyle Style MEMBER Style)
    Q_PROPERTY(bool DropShadow MEMBER DropShadow)
    Q_PROPERTY(double ShadowWidth MEMBER ShadowWidth)
    Q_PROPERTY(QColor ShadowColor MEMBER ShadowColor)
    Q_PROPERTY(TfrxFrameLine LeftLine MEMBER LeftLine)
    Q_PROPERTY(TfrxFrameLine TopLine MEMBER TopLine)
    Q_PROPERTY(TfrxFrameLine RightLine MEMBER RightLine)
    Q_PROPERTY(TfrxFrameLine BottomLine MEMBER BottomLine)
public:
    frx::TfrxFrameTypes Typ;
    double Width = 1;
    QColor Color = QColor(Qt::black);
    frx::TfrxFrameStyle Style = frx::fsSolid;
    // A shadow ShadowWidth (points) wide along the right and bottom edges;
    // the view's box less that strip holds its fill, content and frame.
    bool DropShadow = false;
    double ShadowWidth = 3; // 4 screen units
    QColor ShadowColor = QColor(Qt::black);
    TfrxFrameLine LeftLine, TopLine, RightLine, BottomLine;

    // One side as it is drawn: the frame with that side's own settings.
    TfrxFrame Side(frx::TfrxFrameType side) const {
        const TfrxFrameLine& line = side == frx::ftLeft    ? LeftLine
                                    : side == frx::ftRight ? RightLine
                                    : side == frx::ftTop   ? TopLine
                                                           : BottomLine;
        TfrxFrame f;
        f.Color = line.FColor.value_or(Color);
        f.Style = line.FStyle.value_or(Style);
        f.Width = line.FWidth.value_or(Width);
        return f;
    }

    friend bool operator==(const TfrxFrame&, const TfrxFrame&) = default;
};
