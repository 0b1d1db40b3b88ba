#pragma once
// One data set of data-set XML: its memory table and, once the data set is
// complete, the report data set that shows the table to the report under
// the data set's caption.
#include <QPointer>
#include <QString>

#include <memory>

class TFDMemTable;
class TfrxDataSet;
class TfrxDBDataset;
class TJxReport;
class TQVXMLDataSets;

class TQVXMLDataSet {
public:
    explicit TQVXMLDataSet(TQVXMLDataSets& collection);
    // Releases the memory table, then the report data set (which leaves the
    // report's data-set list with it) unless it has been released already.
    ~TQVXMLDataSet();
    TQVXMLDataSet(const TQVXMLDataSet&) = delete;
    TQVXMLDataSet& operator=(const TQVXMLDataSet&) = delete;

    TQVXMLDataSets& Collection() const { return FCollection; }

    // The memory table; none before JxReportObj is first written.
    TFDMemTable* DataSet() const { return FDataSet.get(); }
    const QString& DataSetName() const { return FDataSetName; }
    void setDataSetName(const QString& name) { FDataSetName = name; }
    const QString& DataSetCaption() const { return FDataSetCaption; }
    void setDataSetCaption(const QString& caption) { FDataSetCaption = caption; }
    // The report data set while it exists; null before binding and after a
    // later data set of the same caption has replaced it.
    TfrxDBDataset* frxDBDataSet() const;

    TJxReport* JxReportObj() const;
    // Writing also creates the memory table when the item has none yet,
    // named after DataSetName; a name the table refuses throws and leaves
    // the item without a table.
    void setJxReportObj(TJxReport* report);

    // Binds the complete data set to the report: replaces the report's data
    // sets of the same caption and lists a new report data set over the
    // table. Nothing happens while the table is not open.
    void InitDataSet();
    // Takes the report's first entry named DataSetName off its list, without
    // releasing its data set.
    void DelDataSet();

private:
    void releaseReplaced(TfrxDataSet* dataSet) const;

    TQVXMLDataSets& FCollection;
    std::unique_ptr<TFDMemTable> FDataSet;
    QString FDataSetName;
    QString FDataSetCaption;
    // Owned by this item (and parented to the report's owner component); the
    // pointer clears itself when the report data set goes another way.
    QPointer<TfrxDBDataset> FfrxDBDataSet;
    QPointer<TJxReport> FJxReportObj;
};
