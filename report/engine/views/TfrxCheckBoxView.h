#pragma once
// A check box: a mark in CheckColor, of CheckStyle when checked and of
// UncheckStyle when not. While a report is prepared it is checked by its
// data field's value, else by its expression's, else by Checked.
#include "report/engine/TfrxView.h"
#include "report/engine/views/CheckBoxTypes.h"
#include "report/engine/views/LastDrawing.h"

#include <optional>
#include <tuple>

namespace jx::script {
class Value;
}

class TfrxCheckBoxView : public TfrxView {
    Q_OBJECT
    Q_PROPERTY(bool Checked MEMBER Checked)
    Q_PROPERTY(QColor CheckColor MEMBER CheckColor)
    Q_PROPERTY(frxchk::TfrxCheckStyle CheckStyle MEMBER CheckStyle)
    Q_PROPERTY(frxchk::TfrxUncheckStyle UncheckStyle MEMBER UncheckStyle)
    Q_PROPERTY(QString Expression MEMBER Expression)
public:
    explicit TfrxCheckBoxView(QObject* owner = nullptr);
    ~TfrxCheckBoxView() override;

    void GetData() override;
    void AfterPrint() override { FData.reset(); }
    std::shared_ptr<const jx::engine::ViewDrawing> Drawing() const override;

    // Whether the box shows as checked now: the current record's value
    // while the report is prepared, else Checked.
    bool IsChecked() const { return FData.value_or(Checked); }

    // Whether a data value checks the box: True, a number other than 0, or
    // a text meaning yes ("True", "T", "Y", "Yes", "是", "1" ...).
    static bool Ticks(const jx::script::Value& value);

    bool Checked = true;
    QColor CheckColor = QColor(Qt::black);
    frxchk::TfrxCheckStyle CheckStyle = frxchk::csCheck;
    frxchk::TfrxUncheckStyle UncheckStyle = frxchk::usEmpty;
    QString Expression;

private:
    std::optional<bool> FData;
    mutable jx::engine::LastDrawing<std::tuple<bool, QColor, frxchk::TfrxCheckStyle, frxchk::TfrxUncheckStyle>> FLast;
};
