#pragma once
// How a view's area is filled beyond its plain colour, as templates store
// it: FillType picks the kind, Fill.* holds that kind's settings. A brush
// fill's back colour is the view's Color ("Fill.BackColor" in the file).
#include <QColor>
#include <QObject>
#include <memory>

namespace frxfill {
Q_NAMESPACE

enum TfrxFillType { ftBrush, ftGradient, ftGlass };
Q_ENUM_NS(TfrxFillType)

enum TfrxGradientStyle { gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter };
Q_ENUM_NS(TfrxGradientStyle)

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
Q_ENUM_NS(TBrushStyle)

// Which half of a glass fill shines: the upper (vertical), the left
// (horizontal), or the opposite one (mirrored).
enum TfrxFillOrientation { foVertical, foHorizontal, foVerticalMirror, foHorizontalMirror };
Q_ENUM_NS(TfrxFillOrientation)

} // namespace frxfill

class TfrxFill {
    Q_GADGET
    // Brush: hatch lines of ForeColor over the back colour.
    Q_PROPERTY(QColor ForeColor MEMBER ForeColor)
    Q_PROPERTY(frxfill::TBrushStyle Style MEMBER Style)
    // Gradient.
    Q_PROPERTY(QColor StartColor MEMBER StartColor)
    Q_PROPERTY(QColor EndColor MEMBER EndColor)
    Q_PROPERTY(frxfill::TfrxGradientStyle GradientStyle MEMBER GradientStyle)
    // Glass: Color, with one half lightened by Blend (0..1) and hatched
    // when Hatch.
    Q_PROPERTY(QColor Color MEMBER Color)
    Q_PROPERTY(double Blend MEMBER Blend)
    Q_PROPERTY(bool Hatch MEMBER Hatch)
    Q_PROPERTY(frxfill::TfrxFillOrientation Orientation MEMBER Orientation)
public:
    QColor ForeColor = QColor(Qt::black);
    frxfill::TBrushStyle Style = frxfill::bsSolid;
    QColor StartColor = QColor(Qt::white);
    QColor EndColor = QColor(Qt::black);
    frxfill::TfrxGradientStyle GradientStyle = frxfill::gsHorizontal;
    QColor Color = QColor(Qt::white);
    double Blend = 0.2;
    bool Hatch = false;
    frxfill::TfrxFillOrientation Orientation = frxfill::foVertical;

    // Whether a member ("StartColor") is a setting of that kind of fill.
    static bool BelongsTo(frxfill::TfrxFillType type, QStringView member);

    friend bool operator==(const TfrxFill&, const TfrxFill&) = default;
};

// A view's or band's fill as outputs paint it.
struct TfrxAreaFill {
    frxfill::TfrxFillType Type = frxfill::ftBrush;
    TfrxFill Fill;
    QColor BackColor; // the brush's back colour; invalid: none

    friend bool operator==(const TfrxAreaFill&, const TfrxAreaFill&) = default;
};

// Whether a stored property of an object with a fill belongs in the
// template: of the "Fill." members only those of the fill in use (the
// Windows engine knows no others on that kind).
bool FillStoresProperty(frxfill::TfrxFillType type, QStringView property);

// The fill outputs paint for an object's settings when it is more than the
// plain colour (a pattern, a gradient, glass); null otherwise. `last` is
// answered again while the settings stay the same (rows of a band share it).
std::shared_ptr<const TfrxAreaFill> PaintedFillOf(frxfill::TfrxFillType type, const TfrxFill& fill,
                                                  const QColor& color, std::shared_ptr<const TfrxAreaFill>& last);
