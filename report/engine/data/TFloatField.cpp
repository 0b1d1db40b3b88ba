/*
 * Stores doubles in a fixed-size column. Text goes through the shared float conversions, and
 * display text through the field's display format.
 */
#include "report/engine/data/TFloatField.h"

#include "report/engine/data/FieldText.h"
#include "report/engine/data/FloatFormat.h"

#include <cmath>
#include <limits>

TFloatField::TFloatField() : TColumnField(TFieldType::ftFloat) {}

double TFloatField::AsFloat() const {
    const qsizetype row = currentRow();
    return row < 0 || FColumn.isNull(row) ? 0.0 : FColumn.at(row);
}

qint32 TFloatField::AsInteger() const {
    // std::round rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double rounded = std::round(AsFloat());
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max()) {
        return jx::data::integerFromText(AsString()); // throws: out of the integer range
    }
    return qint32(rounded);
}

QString TFloatField::AsString() const { return IsNull() ? QString() : jx::data::floatToText(AsFloat()); }

QVariant TFloatField::Value() const { return IsNull() ? QVariant() : QVariant(AsFloat()); }

QString TFloatField::DisplayText() const {
    // A null value shows as empty text, not as a formatted zero.
    if (IsNull()) return {};
    return jx::data::formatFloat(FDisplayFormat, AsFloat());
}

void TFloatField::setAsString(const QString& text) {
    FColumn.set(writableRow(), jx::data::floatFromText(text));
}

void TFloatField::setAsUtf8(QByteArrayView text) {
    FColumn.set(writableRow(), jx::data::floatFromText(text));
}

void TFloatField::setAsFloat(double value) {
    // The value is stored as given, without the finite check that the text parsers make.
    FColumn.set(writableRow(), value);
}
