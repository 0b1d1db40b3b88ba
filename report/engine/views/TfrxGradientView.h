#pragma once
// A gradient over the view's box from BeginColor to EndColor in one of the
// gradient styles. Its Color is the mix of the two, as the Windows engine
// keeps it for outputs that cannot draw gradients.
#include "report/engine/TfrxFill.h"
#include "report/engine/TfrxView.h"
#include "report/engine/views/LastDrawing.h"

#include <tuple>

class TfrxGradientView : public TfrxView {
    Q_OBJECT
    Q_PROPERTY(QColor BeginColor READ BeginColor WRITE SetBeginColor)
    Q_PROPERTY(QColor EndColor READ EndColor WRITE SetEndColor)
    Q_PROPERTY(frxfill::TfrxGradientStyle Style MEMBER Style)
public:
    explicit TfrxGradientView(QObject* owner = nullptr);
    ~TfrxGradientView() override;

    QColor BeginColor() const { return FBeginColor; }
    void SetBeginColor(const QColor& color);
    QColor EndColor() const { return FEndColor; }
    void SetEndColor(const QColor& color);

    std::shared_ptr<const jx::engine::ViewDrawing> Drawing() const override;

    frxfill::TfrxGradientStyle Style = frxfill::gsHorizontal;

private:
    void MixColor();
    QColor FBeginColor = QColor(Qt::white);
    QColor FEndColor = QColor(Qt::gray);
    mutable jx::engine::LastDrawing<std::tuple<QColor, QColor, frxfill::TfrxGradientStyle>> FLast;
};
