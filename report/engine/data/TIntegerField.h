/*
 * An integer field kind stored natively, so reads need no parsing.
 */
#pragma once
// 32-bit signed integer.
#include "report/engine/data/TColumnField.h"

class TIntegerField : public TColumnField<jx::data::FixedColumn<qint32>> {
public:
    TIntegerField();

    QString AsString() const override;
    qint32 AsInteger() const override;
    // Every qint32 converts exactly to double; null reads as 0.0.
    double AsFloat() const override { return AsInteger(); }
    QVariant Value() const override;
    void setAsString(const QString& text) override;
    void setAsUtf8(QByteArrayView text) override;
    void setAsInteger(qint32 value) override;
};
