#pragma once
// The report document's named data sets, read from data-set XML. Items are
// only ever appended, each together with its name, so line i of the name
// list always names item i.
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TJxReport;
class TQVXMLDataSet;
class TSAXXMLReader;

class TQVXMLDataSets {
public:
    TQVXMLDataSets();
    // Releases the reader and the name list, then every item.
    ~TQVXMLDataSets();
    TQVXMLDataSets(const TQVXMLDataSets&) = delete;
    TQVXMLDataSets& operator=(const TQVXMLDataSets&) = delete;

    // The data-set XML last written, also when its parse failed or it was empty.
    QString XML() const { return FXML; }
    // Parses the text into data sets (the empty text parses nothing). A
    // failure throws jx::Exception("错误：" + the reader's message); what was
    // appended and bound before it stays.
    void setXML(const QString& xml);

    const QStringList& DataSetNameList() const { return FDataSetNameList; }

    TJxReport* JxReportObj() const { return FJxReportObj; }
    void setJxReportObj(TJxReport* report) { FJxReportObj = report; }

    // Appends an item with its new closed memory table. A name the table
    // refuses throws and appends nothing.
    TQVXMLDataSet& Add(const QString& Name_, const QString& Caption_);
    int Count() const { return int(FItems.size()); }
    // Throws for an index outside the collection.
    TQVXMLDataSet& GetItem(int Index) const;
    // The item of the first name equal to Name ignoring case, or null.
    TQVXMLDataSet* GetItemName(const QString& Name) const;

private:
    void dropUnfinishedRecords();

    QString FXML;
    std::unique_ptr<TSAXXMLReader> SAXXMLReader1;
    QStringList FDataSetNameList;
    TJxReport* FJxReportObj = nullptr;
    std::vector<std::unique_ptr<TQVXMLDataSet>> FItems;
};
