#pragma once
// Binary content of any length.
#include "report/engine/data/TColumnField.h"

class TBlobField : public TColumnField<jx::data::VarColumn<char>> {
public:
    TBlobField();

    QByteArray AsBytes() const override;
    // The content read as UTF-8.
    QString AsString() const override;
    QVariant Value() const override;
    void setAsBytes(QByteArrayView bytes) override;
    void setAsString(const QString& text) override;
    void setAsUtf8(QByteArrayView text) override { setAsBytes(text); }
};
