#include "report/engine/views/TfrxCheckBoxView.h"

#include "report/engine/TfrxDataBand.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/script/Value.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace {

using namespace frxchk;

enum class Mark { None, Cross, Check, LineCross, Plus, Minus };

class CheckDrawing : public jx::engine::ViewDrawing {
public:
    CheckDrawing(Mark mark, QColor color) : FMark(mark), FColor(color) {}

    void Draw(QPainter& painter, const QRectF& box, double) const override {
        if (FMark == Mark::None || box.isEmpty()) return;
        // Marks sit in a square in the middle of the box; line crosses
        // join the box's corners.
        const double side = std::min(box.width(), box.height());
        const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        const QRectF inner = square.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2);
        QPen pen(FColor.isValid() ? FColor : QColor(Qt::black));
        pen.setWidthF(std::max(side / 8, 0.5));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        auto at = [&](const QRectF& r, double x, double y) { return QPointF(r.left() + r.width() * x, r.top() + r.height() * y); };
        switch (FMark) {
        case Mark::None: break;
        case Mark::Cross:
            painter.drawLine(inner.topLeft(), inner.bottomRight());
            painter.drawLine(inner.topRight(), inner.bottomLeft());
            break;
        case Mark::LineCross:
            pen.setWidthF(std::max(side / 16, 0.5));
            painter.setPen(pen);
            painter.drawLine(box.topLeft(), box.bottomRight());
            painter.drawLine(box.topRight(), box.bottomLeft());
            break;
        case Mark::Check: {
            QPainterPath tick;
            tick.moveTo(at(square, 0.2, 0.5));
            tick.lineTo(at(square, 0.42, 0.75));
            tick.lineTo(at(square, 0.8, 0.25));
            painter.drawPath(tick);
            break;
        }
        case Mark::Plus:
            painter.drawLine(at(inner, 0.5, 0), at(inner, 0.5, 1));
            painter.drawLine(at(inner, 0, 0.5), at(inner, 1, 0.5));
            break;
        case Mark::Minus: painter.drawLine(at(inner, 0, 0.5), at(inner, 1, 0.5)); break;
        }
    }

private:
    Mark FMark;
    QColor FColor;
};

Mark markOf(bool checked, TfrxCheckStyle check, TfrxUncheckStyle uncheck) {
    if (checked) {
        switch (check) {
        case csCross: return Mark::Cross;
        case csCheck: return Mark::Check;
        case csLineCross: return Mark::LineCross;
        case csPlus: return Mark::Plus;
        }
        return Mark::Check;
    }
    switch (uncheck) {
    case usEmpty: return Mark::None;
    case usCross: return Mark::Cross;
    case usLineCross: return Mark::LineCross;
    case usMinus: return Mark::Minus;
    }
    return Mark::None;
}

} // namespace

TfrxCheckBoxView::TfrxCheckBoxView(QObject* owner) : TfrxView(owner) {}
TfrxCheckBoxView::~TfrxCheckBoxView() = default;

bool TfrxCheckBoxView::Ticks(const jx::script::Value& value) {
    if (value.type() != jx::script::ValueType::String) {
        try {
            return value.toBool();
        } catch (...) {
            return false;
        }
    }
    const QString text = value.asString().trimmed();
    static const char16_t* const yes[] = {u"True", u"T", u"Y", u"Yes", u"是", u"√", u"On"};
    for (const char16_t* word : yes)
        if (text.compare(QStringView(word), Qt::CaseInsensitive) == 0) return true;
    bool number = false;
    const double v = text.toDouble(&number);
    return number && v != 0;
}

void TfrxCheckBoxView::GetData() {
    if (IsDataField()) {
        // Blank rows appended after the data show an unchecked box.
        if (auto* band = qobject_cast<const TfrxDataBand*>(parent()); band && band->BlankCells) {
            FData = false;
            return;
        }
        FData = Ticks(jx::script::Value::fromVariant(DataSet()->Value(DataField)));
        return;
    }
    if (!Expression.trimmed().isEmpty()) {
        if (TfrxReport* report = Report()) FData = Ticks(report->Calc(Expression));
    }
}

std::shared_ptr<const jx::engine::ViewDrawing> TfrxCheckBoxView::Drawing() const {
    const bool checked = IsChecked();
    return FLast.Get({checked, CheckColor, CheckStyle, UncheckStyle}, [&] {
        return std::make_shared<CheckDrawing>(markOf(checked, CheckStyle, UncheckStyle), CheckColor);
    });
}
