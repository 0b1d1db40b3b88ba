#pragma once
// A data field of a memory table: its definition (name, label, kind, size)
// and typed access to its value in the table's current record. The values
// themselves live in the field's column, one row per record.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

class TFDMemTable;

enum class TFieldType { ftWideString, ftMemo, ftBlob, ftInteger, ftFloat };

class TField {
public:
    virtual ~TField();
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TFieldType DataType() const { return FDataType; }

    const QString& FieldName() const { return FFieldName; }
    // Only before the field joins a table: the table checks names as they join.
    void setFieldName(const QString& name);

    // The label reads as the field's name when none is set; setting the
    // name itself clears the label.
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void setDisplayLabel(const QString& label);

    // Characters of a text field; 0 for the other kinds.
    int Size() const { return FSize; }

    TFDMemTable* DataSet() const { return FDataSet; }
    // Position in the table's field order, -1 before the field joins a table.
    int Index() const { return FIndex; }

    bool IsBlob() const { return FDataType == TFieldType::ftMemo || FDataType == TFieldType::ftBlob; }

    // Value of the current record; null without a current record.
    bool IsNull() const;
    virtual QString AsString() const = 0;
    virtual qint32 AsInteger() const;
    virtual double AsFloat() const;
    virtual QByteArray AsBytes() const;
    virtual QVariant Value() const = 0;
    // The value as a report shows it (display format applied).
    virtual QString DisplayText() const { return AsString(); }

    // Writers work on the record being appended; anything else throws. Text
    // is converted by the field to its kind and throws when it does not convert.
    virtual void setAsString(const QString& text) = 0;
    // The same for text in UTF-8, as readers deliver it; the kinds store it
    // without a detour through UTF-16.
    virtual void setAsUtf8(QByteArrayView text) { setAsString(QString::fromUtf8(text)); }
    virtual void setAsInteger(qint32 value);
    virtual void setAsFloat(double value);
    virtual void setAsBytes(QByteArrayView bytes);
    void Clear();

protected:
    TField(TFieldType type, int size = 0);

    // Row of the current record, or -1.
    qsizetype currentRow() const;
    // Row of the record being appended; throws when none is.
    qsizetype writableRow() const;

private:
    friend class TFDMemTable;
    // Column upkeep driven by the table.
    virtual bool isNullAt(qsizetype row) const = 0;
    virtual void clearValue(qsizetype row) = 0;
    virtual void truncateRows(qsizetype rows) = 0;
    virtual void clearRows() = 0;

    TFieldType FDataType;
    int FSize;
    QString FFieldName;
    QString FDisplayLabel;
    TFDMemTable* FDataSet = nullptr;
    int FIndex = -1;
};
