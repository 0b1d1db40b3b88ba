#pragma once
// Turns the events of one data-set XML text into the collection's data sets:
// an item per "dataset", its fields from "f" or "field" definitions, its
// table opened at the end of "fields", a record appended at each record
// start and posted at its end, and the item bound to the report at the end
// of its "dataset". Fields, records and values met before any "dataset", or
// while the current table is not open, are ignored.
#include "report/dataset/RFieldStruRec.h"
#include "report/dataset/SAXInterfaces.h"

#include <QByteArray>
#include <QString>

#include <string>

class TField;
class TFDMemTable;
class TQVXMLDataSet;
class TQVXMLDataSets;

class THGContentHandler : public IVBSAXContentHandler {
public:
    THGContentHandler(const RFieldStruRec& fieldStruRec, const QString& recFlag, const QString& dataFlag);

    void setQVXMLDataSets(TQVXMLDataSets* dataSets) { FQVXMLDataSets = dataSets; }

    void startElement(QUtf8StringView localName, const SAXAttributes& attributes) override;
    void endElement(QUtf8StringView localName) override;
    void characters(QUtf8StringView text) override;

private:
    void startDataSet(const SAXAttributes& attributes);
    void readShortForm(const SAXAttributes& attributes);
    void storeValue();
    void reportServerError();
    void CreateField();
    void SetFieldValue(TField& field, QByteArrayView text);
    QString currentText() const { return QString::fromUtf8(FCurrNodeValue.data(), qsizetype(FCurrNodeValue.size())); }
    bool tableOpen() const;

    TQVXMLDataSets* FQVXMLDataSets = nullptr;
    TQVXMLDataSet* FQVXMLDataSet = nullptr;
    TFDMemTable* FDataSet = nullptr;
    // Character data since the last element start, UTF-8 as delivered:
    // values go to their fields as such, other texts are decoded where used.
    std::string FCurrNodeValue;
    RFieldStruRec FieldStruRec;
    QByteArray FRecFlag;
    QByteArray FDataFlag;
    qsizetype ValueIndex = 0;
};

// Reads hexadecimal text (UTF-8; two digits a byte, a last single digit
// ignored) into a blob field; blank text leaves the field alone. Throws,
// storing nothing, when a pair is not two hexadecimal digits.
void LoadHexToBlob(TField& field, QByteArrayView text);
