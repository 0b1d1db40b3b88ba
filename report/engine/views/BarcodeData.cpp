#include "report/engine/views/BarcodeData.h"

#include "report/engine/TfrxDataBand.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxView.h"
#include "report/engine/script/Value.h"

namespace jx::engine {

QString BarcodeData(const TfrxView& view, const QString& expression, const QString& text) {
    if (view.IsDataField()) {
        // Blank rows appended after the data show no bar code.
        if (auto* band = qobject_cast<const TfrxDataBand*>(view.parent()); band && band->BlankCells) return {};
        return view.DataSet()->Value(view.DataField).toString();
    }
    if (!expression.trimmed().isEmpty()) {
        if (TfrxReport* report = view.Report()) {
            const jx::script::Value value = report->Calc(expression);
            return value.isNull() ? QString() : value.toString();
        }
    }
    return text;
}

int QuarterTurn(int degrees) {
    const int turned = ((degrees % 360) + 360) % 360;
    return ((turned + 45) / 90 % 4) * 90;
}

} // namespace jx::engine
