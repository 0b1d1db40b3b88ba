#pragma once
// A line from the view's top left corner: horizontal when its height is 0,
// vertical when its width is 0, diagonal when Diagonal is set. It is drawn
// with the width, colour and style of its Frame.
#include "report/engine/TfrxView.h"

class TfrxLineView : public TfrxView {
    Q_OBJECT
    Q_PROPERTY(bool Diagonal MEMBER Diagonal)
    Q_PROPERTY(bool ArrowStart MEMBER ArrowStart)
    Q_PROPERTY(bool ArrowEnd MEMBER ArrowEnd)
public:
    using TfrxView::TfrxView;
    bool Diagonal = false;
    bool ArrowStart = false;
    bool ArrowEnd = false;
};
