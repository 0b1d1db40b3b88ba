/*
 * Keeps each record's bytes in a variable-length column and returns them unchanged; text access
 * goes through UTF-8.
 */
#include "report/engine/data/TBlobField.h"

TBlobField::TBlobField() : TColumnField(TFieldType::ftBlob) {}

QByteArray TBlobField::AsBytes() const {
    const qsizetype row = currentRow();
    // A null value and a missing current record both read as an empty array.
    if (row < 0 || FColumn.isNull(row)) return {};
    const auto v = FColumn.at(row);
    return QByteArray(v.data(), qsizetype(v.size()));
}

QString TBlobField::AsString() const { return QString::fromUtf8(AsBytes()); }

QVariant TBlobField::Value() const { return IsNull() ? QVariant() : QVariant(AsBytes()); }

void TBlobField::setAsBytes(QByteArrayView bytes) {
    // writableRow throws unless the table is appending, so only the pending record can be written.
    FColumn.set(writableRow(), {bytes.constData(), std::size_t(bytes.size())});
}

void TBlobField::setAsString(const QString& text) { setAsBytes(text.toUtf8()); }
