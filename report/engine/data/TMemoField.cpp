/*
 * Keeps memo text as UTF-8 bytes in a variable-length column, encoding strings on write and
 * decoding them on read.
 */
#include "report/engine/data/TMemoField.h"

TMemoField::TMemoField() : TColumnField(TFieldType::ftMemo) {}

QByteArray TMemoField::AsBytes() const {
    const qsizetype row = currentRow();
    if (row < 0 || FColumn.isNull(row)) return {};
    const auto v = FColumn.at(row);
    return QByteArray(v.data(), qsizetype(v.size()));
}

QString TMemoField::AsString() const { return QString::fromUtf8(AsBytes()); }

// Unlike the blob field, the value is a string, not raw bytes.
QVariant TMemoField::Value() const { return IsNull() ? QVariant() : QVariant(AsString()); }

void TMemoField::setAsString(const QString& text) { setAsBytes(text.toUtf8()); }

void TMemoField::setAsBytes(QByteArrayView bytes) {
    FColumn.set(writableRow(), {bytes.constData(), std::size_t(bytes.size())});
}
