#include "report/engine/data/TWideStringField.h"

namespace {

// Bytes of the longest start of valid UTF-8 text that fits in `units`
// UTF-16 code units without splitting a character.
qsizetype utf8Fitting(QByteArrayView text, qsizetype units) {
    if (text.size() <= units) return text.size();  // never more UTF-16 units than UTF-8 bytes
    qsizetype at = 0;
    qsizetype used = 0;
    while (at < text.size()) {
        const auto lead = quint8(text[at]);
        const qsizetype bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const qsizetype needed = bytes == 4 ? 2 : 1;
        if (used + needed > units) break;
        used += needed;
        at += bytes;
    }
    return std::min(at, text.size());
}

} // namespace

TWideStringField::TWideStringField(int size) : TColumnField(TFieldType::ftWideString, size) {}

QString TWideStringField::AsString() const {
    const qsizetype row = currentRow();
    if (row < 0 || FColumn.isNull(row)) return {};
    const auto v = FColumn.at(row);
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

QVariant TWideStringField::Value() const { return IsNull() ? QVariant() : QVariant(AsString()); }

void TWideStringField::setAsString(const QString& text) { setAsUtf8(text.toUtf8()); }

void TWideStringField::setAsUtf8(QByteArrayView text) {
    const qsizetype kept = Size() > 0 ? utf8Fitting(text, Size()) : text.size();
    FColumn.set(writableRow(), {text.data(), std::size_t(kept)});
}
