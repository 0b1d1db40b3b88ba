#pragma once
// The data a bar code view encodes for the current record, taken as memos
// take their text: the value of its data field, else of its expression,
// else its fixed text.
#include <QString>

class TfrxView;

namespace jx::engine {

QString BarcodeData(const TfrxView& view, const QString& expression, const QString& text);

// Rotation as drawn: the nearest quarter turn, 0, 90, 180 or 270.
int QuarterTurn(int degrees);

} // namespace jx::engine
