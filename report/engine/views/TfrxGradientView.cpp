#include "report/engine/views/TfrxGradientView.h"

#include "report/engine/output/FillPainter.h"

namespace {

class GradientDrawing : public jx::engine::ViewDrawing {
public:
    GradientDrawing(QColor begin, QColor end, frxfill::TfrxGradientStyle style)
        : FBegin(begin), FEnd(end), FStyle(style) {}
    void Draw(QPainter& painter, const QRectF& box, double) const override {
        jx::engine::PaintGradient(painter, box, FBegin, FEnd, FStyle);
    }

private:
    QColor FBegin, FEnd;
    frxfill::TfrxGradientStyle FStyle;
};

} // namespace

TfrxGradientView::TfrxGradientView(QObject* owner) : TfrxView(owner) { MixColor(); }
TfrxGradientView::~TfrxGradientView() = default;

void TfrxGradientView::SetBeginColor(const QColor& color) {
    FBeginColor = color;
    MixColor();
}

void TfrxGradientView::SetEndColor(const QColor& color) {
    FEndColor = color;
    MixColor();
}

void TfrxGradientView::MixColor() {
    // A gradient that fades out has no one colour.
    if (!FBeginColor.isValid() || !FEndColor.isValid()) {
        Color = QColor();
        return;
    }
    Color = QColor((FBeginColor.red() + FEndColor.red()) / 2, (FBeginColor.green() + FEndColor.green()) / 2,
                   (FBeginColor.blue() + FEndColor.blue()) / 2);
}

std::shared_ptr<const jx::engine::ViewDrawing> TfrxGradientView::Drawing() const {
    return FLast.Get({FBeginColor, FEndColor, Style},
                     [&] { return std::make_shared<GradientDrawing>(FBeginColor, FEndColor, Style); });
}
