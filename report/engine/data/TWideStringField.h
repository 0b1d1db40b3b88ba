#pragma once
// UTF-16 text of at most Size characters. Kept as UTF-8, the form readers
// deliver, and read back as UTF-16.
#include "report/engine/data/TColumnField.h"

class TWideStringField : public TColumnField<jx::data::VarColumn<char>> {
public:
    explicit TWideStringField(int size);

    QString AsString() const override;
    QVariant Value() const override;
    // A longer text is cut to Size characters (never inside a surrogate pair).
    void setAsString(const QString& text) override;
    void setAsUtf8(QByteArrayView text) override;
};
