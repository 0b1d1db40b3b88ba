/*
 * Holds the definition shared by all field kinds, plus default conversions that go through
 * AsString and setAsString. A kind overrides only the accessors it stores natively.
 */
#include "report/engine/data/TField.h"

#include "platform/core/Exception.h"
#include "report/engine/data/FieldText.h"
#include "report/engine/data/TFDMemTable.h"

TField::TField(TFieldType type, int size) : FDataType(type), FSize(size) {}
TField::~TField() = default;

void TField::setFieldName(const QString& name) {
    // A name is frozen once a table holds the field, because the table indexes the field by its
    // case-folded name.
    if (FDataSet) throw jx::Exception(QStringLiteral("Field '%1' already belongs to a table").arg(FFieldName));
    FFieldName = name;
    // Clearing the label lets DisplayLabel fall back to the name.
    if (FDisplayLabel == name) FDisplayLabel.clear();
}

void TField::setDisplayLabel(const QString& label) { FDisplayLabel = label == FFieldName ? QString() : label; }

bool TField::IsNull() const {
    const qsizetype row = currentRow();
    return row < 0 || isNullAt(row);
}

// Text that is not a whole number, such as "abc", throws here; null reads as 0.
qint32 TField::AsInteger() const { return IsNull() ? 0 : jx::data::integerFromText(AsString()); }
double TField::AsFloat() const { return IsNull() ? 0.0 : jx::data::floatFromText(AsString()); }
QByteArray TField::AsBytes() const { return AsString().toUtf8(); }

void TField::setAsInteger(qint32 value) { setAsString(QString::number(value)); }
void TField::setAsFloat(double value) { setAsString(jx::data::floatToText(value)); }
void TField::setAsBytes(QByteArrayView bytes) { setAsString(QString::fromUtf8(bytes)); }

void TField::Clear() { clearValue(writableRow()); }

qsizetype TField::currentRow() const { return FDataSet ? FDataSet->currentRow() : -1; }

qsizetype TField::writableRow() const {
    // Checking the state as well as the row keeps writers off posted records.
    if (!FDataSet || FDataSet->State() != TFDMemTable::TDataSetState::dsInsert) {
        throw jx::Exception(QStringLiteral("Field '%1': the table is not appending a record").arg(FFieldName));
    }
    return FDataSet->currentRow();
}
