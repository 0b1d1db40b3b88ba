#pragma once
// The engine's data set: a named source of records that bands walk and
// views read, field by field. This base holds no records. Data sets that a
// template defines lie on the report's data page.
#include "report/engine/TfrxComponent.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class QIODevice;
class TfrxReport;

class TfrxDataSet : public TfrxComponent {
    Q_OBJECT
    Q_PROPERTY(QString UserName READ UserName WRITE setUserName)
public:
    explicit TfrxDataSet(QObject* owner = nullptr);
    ~TfrxDataSet() override;

    // The name under which reports and templates know the data set.
    QString UserName() const { return FUserName; }
    void setUserName(const QString& name) { FUserName = name; }

    virtual void Open() {}
    virtual void Close() {}
    virtual void First() {}
    virtual void Next() {}
    // Back one record; false when the data set cannot go back (then it
    // stays where it is).
    virtual bool Prior() { return false; }
    virtual bool Eof() const { return true; }
    virtual qsizetype RecordCount() const { return 0; }

    // Field names as the report sees them, in field order.
    virtual QStringList GetFieldList() const { return {}; }
    int FieldsCount() const { return int(GetFieldList().size()); }
    bool HasField(const QString& fieldName) const;
    // Value and display text of a field of the current record; invalid and
    // empty for a field the data set does not have.
    virtual QVariant Value(const QString& fieldName) const;
    virtual QString DisplayText(const QString& fieldName) const;

    virtual bool IsBlobField(const QString& fieldName) const;
    // Writes the field's binary content to the stream.
    virtual void AssignBlobTo(const QString& fieldName, QIODevice& stream) const;
    // Fetches the picture a field names into the stream; nothing here.
    virtual void HttpBlobTo(const QString& fName, TfrxReport* aReport, QIODevice& Obj);

private:
    QString FUserName;
};
