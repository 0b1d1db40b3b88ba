#pragma once
// A report data set over a memory table. Its fields are presented under
// their aliases: FieldAliases holds "field name=alias" lines; a field
// without a line keeps its own name.
#include "report/engine/TfrxDataSet.h"

#include <QPointer>

class TFDMemTable;
class TField;

class TfrxDBDataset : public TfrxDataSet {
    Q_OBJECT
public:
    explicit TfrxDBDataset(QObject* owner = nullptr);
    ~TfrxDBDataset() override;

    // The table is not owned; it may go first, and then the data set is empty.
    TFDMemTable* DataSet() const { return FDataSet; }
    void setDataSet(TFDMemTable* table) { FDataSet = table; }

    QStringList FieldAliases;

    void Open() override;
    void First() override;
    void Next() override;
    bool Prior() override;
    bool Eof() const override;
    qsizetype RecordCount() const override;

    QStringList GetFieldList() const override;
    QVariant Value(const QString& fieldName) const override;
    QString DisplayText(const QString& fieldName) const override;
    bool IsBlobField(const QString& fieldName) const override;
    void AssignBlobTo(const QString& fieldName, QIODevice& stream) const override;
    // Takes the field's text as the name of a picture on the web server and
    // fills Obj with it, from the picture cache or downloaded through the
    // report's picture downloader (nothing for a report without one).
    void HttpBlobTo(const QString& fName, TfrxReport* aReport, QIODevice& Obj) override;

    // The table's field for a name the report uses: an alias first, then
    // the field's own name; null when there is none.
    TField* FieldOf(const QString& fieldName) const;

private:
    QString aliasOf(const TField& field) const;

    QPointer<TFDMemTable> FDataSet;
};
