#pragma once
// The frame lines of a view: which sides, line width in points, colour and
// style. Line views draw with it too.
#include "report/engine/TfrxTypes.h"

#include <QColor>

class TfrxFrame {
    Q_GADGET
    Q_PROPERTY(frx::TfrxFrameTypes Typ MEMBER Typ)
    Q_PROPERTY(double Width MEMBER Width)
    Q_PROPERTY(QColor Color MEMBER Color)
    Q_PROPERTY(frx::TfrxFrameStyle Style MEMBER Style)
public:
    frx::TfrxFrameTypes Typ;
    double Width = 1;
    QColor Color = QColor(Qt::black);
    frx::TfrxFrameStyle Style = frx::fsSolid;

    friend bool operator==(const TfrxFrame&, const TfrxFrame&) = default;
};
