#pragma once
// Memo of 8-bit text. The 8-bit code page of this platform is UTF-8, so
// every text survives the round trip.
#include "report/engine/data/TColumnField.h"

class TMemoField : public TColumnField<jx::data::VarColumn<char>> {
public:
    TMemoField();

    QString AsString() const override;
    QByteArray AsBytes() const override;
    QVariant Value() const override;
    void setAsString(const QString& text) override;
    void setAsUtf8(QByteArrayView text) override { setAsBytes(text); }
    void setAsBytes(QByteArrayView bytes) override;
};
