#pragma once
// A report data set over a memory table. Its fields are presented under
// their aliases: FieldAliases holds "field name=alias" lines; a field
// without a line keeps its own name.
#include "report/engine/TfrxDataSet.h"

#include <QPointer>

#include <vector>

class TFDMemTable;
class TField;

class TfrxDBDataset : public TfrxDataSet {
    Q_OBJECT
public:
    explicit TfrxDBDataset(QObject* owner = nullptr);
    ~TfrxDBDataset() override;

    // The table is not owned; it may go first, and then the data set is empty.
    TFDMemTable* DataSet() const { return FDataSet; }
    void setDataSet(TFDMemTable* table) {
        FDataSet = table;
        FFound = {};
    }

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
    TField* lookUpField(const QString& fieldName) const;

    QPointer<TFDMemTable> FDataSet;

    // Fields found by the names a report asked for (as spelt there), kept
    // while the table, its field count and FieldAliases stay as they were
    // (a table's fields keep their names): views read the same fields on
    // every record.
    struct Found {
        QString name;
        TField* field = nullptr;
    };
    struct FoundFields {
        const TFDMemTable* table = nullptr;
        int fieldCount = 0;
        QStringList aliases;
        // A few names each, compared faster than hashed.
        std::vector<Found> byName;
    };
    mutable FoundFields FFound;
};
