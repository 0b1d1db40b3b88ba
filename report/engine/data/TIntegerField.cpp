/*
 * Stores 32-bit integers in a fixed column; text is parsed as a trimmed decimal and printed with
 * QString::number.
 */
#include "report/engine/data/TIntegerField.h"

#include "report/engine/data/FieldText.h"

TIntegerField::TIntegerField() : TColumnField(TFieldType::ftInteger) {}

qint32 TIntegerField::AsInteger() const {
    const qsizetype row = currentRow();
    // A null value and a missing record both read as 0; IsNull tells them apart from a stored 0.
    return row < 0 || FColumn.isNull(row) ? 0 : FColumn.at(row);
}

QString TIntegerField::AsString() const { return IsNull() ? QString() : QString::number(AsInteger()); }

QVariant TIntegerField::Value() const { return IsNull() ? QVariant() : QVariant(AsInteger()); }

void TIntegerField::setAsString(const QString& text) {
    // " 42 " stores 42, while "4.2" throws before anything is written.
    FColumn.set(writableRow(), jx::data::integerFromText(text));
}

void TIntegerField::setAsUtf8(QByteArrayView text) {
    FColumn.set(writableRow(), jx::data::integerFromText(text));
}

void TIntegerField::setAsInteger(qint32 value) {
    FColumn.set(writableRow(), value);
}
