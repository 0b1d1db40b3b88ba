#pragma once
// A shape filling the view's rectangle, outlined with its Frame's line and
// filled with its Color.
#include "report/engine/TfrxView.h"

class TfrxShapeView : public TfrxView {
    Q_OBJECT
    Q_PROPERTY(frx::TfrxShapeKind Shape MEMBER Shape)
    Q_PROPERTY(double Curve MEMBER Curve)
public:
    using TfrxView::TfrxView;
    frx::TfrxShapeKind Shape = frx::skRectangle;
    // Corner radius of a rounded rectangle, in mm.
    double Curve = 2;
};
