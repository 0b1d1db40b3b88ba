/*
 * A float field whose value is a double in a fixed column. It is read and written as a number or
 * as text, and DisplayText applies its display format string.
 */
#pragma once
// Double-precision float with an optional display format ("#0.00").
#include "report/engine/data/TColumnField.h"

class TFloatField : public TColumnField<jx::data::FixedColumn<double>> {
public:
    TFloatField();

    const QString& DisplayFormat() const { return FDisplayFormat; }
    void setDisplayFormat(const QString& format) { FDisplayFormat = format; }

    QString AsString() const override;
    double AsFloat() const override;
    qint32 AsInteger() const override;
    QVariant Value() const override;
    QString DisplayText() const override;
    void setAsString(const QString& text) override;
    void setAsUtf8(QByteArrayView text) override;
    void setAsFloat(double value) override;
    // Every qint32 is exact as a double, so an integer written here reads back unchanged.
    void setAsInteger(qint32 value) override { setAsFloat(value); }

private:
    QString FDisplayFormat;
};
