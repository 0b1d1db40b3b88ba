#pragma once
// The report document's named data sets, read from data-set XML.
#include <QObject>
#include <QString>
#include <QStringList>

class TJxReport;

class TQVXMLDataSets {
public:
    TQVXMLDataSets();
    ~TQVXMLDataSets();
    TQVXMLDataSets(const TQVXMLDataSets&) = delete;
    TQVXMLDataSets& operator=(const TQVXMLDataSets&) = delete;

    // The data-set XML last written, also when its parse failed or it was empty.
    QString XML() const { return FXML; }
    // Parses the text into data sets; errors go to the caller.
    void setXML(const QString& xml);

    const QStringList& DataSetNameList() const { return FDataSetNameList; }

    TJxReport* JxReportObj() const { return FJxReportObj; }
    void setJxReportObj(TJxReport* report) { FJxReportObj = report; }

private:
    QString FXML;
    QStringList FDataSetNameList;
    TJxReport* FJxReportObj = nullptr;
};
