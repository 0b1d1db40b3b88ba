#pragma once
// A line from the view's top left corner: horizontal when its height is 0,
// vertical when its width is 0, diagonal when Diagonal is set. It is drawn
// with the width, colour and style of its Frame, with an arrowhead at its
// start or end when asked: ArrowLength long (mm, along the line), reaching
// ArrowWidth (mm) to each side, filled when ArrowSolid.
#include "report/engine/TfrxView.h"
#include "report/engine/views/LastDrawing.h"

#include <tuple>

class TfrxLineView : public TfrxView {
    Q_OBJECT
    Q_PROPERTY(bool Diagonal MEMBER Diagonal)
    Q_PROPERTY(bool ArrowStart MEMBER ArrowStart)
    Q_PROPERTY(bool ArrowEnd MEMBER ArrowEnd)
    Q_PROPERTY(double ArrowLength MEMBER ArrowLength)
    Q_PROPERTY(double ArrowWidth MEMBER ArrowWidth)
    Q_PROPERTY(bool ArrowSolid MEMBER ArrowSolid)
public:
    explicit TfrxLineView(QObject* owner = nullptr);
    ~TfrxLineView() override;

    bool Diagonal = false;
    bool ArrowStart = false;
    bool ArrowEnd = false;
    double ArrowLength = 20 * 25.4 / 96; // 20 screen units
    double ArrowWidth = 5 * 25.4 / 96;
    bool ArrowSolid = false;

    // The arrowheads, drawn over the line; null without any.
    std::shared_ptr<const jx::engine::ViewDrawing> Drawing() const override;

private:
    using Key = std::tuple<TfrxFrame, bool, bool, double, double, bool>;
    mutable jx::engine::LastDrawing<Key> FLast;
};
