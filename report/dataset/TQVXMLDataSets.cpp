#include "report/dataset/TQVXMLDataSets.h"

#include "platform/core/Exception.h"
#include "report/dataset/LastErrMsg.h"
#include "report/dataset/THGContentHandler.h"
#include "report/dataset/TQVXMLDataSet.h"
#include "report/dataset/TSAXXMLReader.h"
#include "report/dataset/TVBSAXERRORHandler.h"
#include "report/engine/data/TFDMemTable.h"

TQVXMLDataSets::TQVXMLDataSets() : SAXXMLReader1(std::make_unique<TSAXXMLReader>()) {}

TQVXMLDataSets::~TQVXMLDataSets() {
    SAXXMLReader1.reset();
    FDataSetNameList.clear();
    while (!FItems.empty()) FItems.pop_back();
}

void TQVXMLDataSets::setXML(const QString& xml) {
    FXML = xml;
    if (xml.isEmpty()) return;

    jx::dataset::clearLastErrMsg();
    auto content = std::make_shared<THGContentHandler>(RFieldStruRec{}, QStringLiteral("tr"), QStringLiteral("td"));
    content->setQVXMLDataSets(this);
    SAXXMLReader1->putErrorHandler(std::make_shared<TVBSAXERRORHandler>());
    SAXXMLReader1->putContentHandler(content);
    try {
        SAXXMLReader1->parse(xml);
    } catch (const std::exception& e) {
        dropUnfinishedRecords();
        throw jx::Exception(QStringLiteral("错误：") + jx::messageOf(e));
    }
}

void TQVXMLDataSets::dropUnfinishedRecords() {
    // A record whose end never came is no record: the tables keep the
    // records posted before the failure.
    for (const auto& item : FItems) {
        TFDMemTable* table = item->DataSet();
        if (table && table->State() == TFDMemTable::TDataSetState::dsInsert) table->Cancel();
    }
}

TQVXMLDataSet& TQVXMLDataSets::Add(const QString& Name_, const QString& Caption_) {
    auto item = std::make_unique<TQVXMLDataSet>(*this);
    item->setDataSetName(Name_);
    item->setDataSetCaption(Caption_);
    item->setJxReportObj(FJxReportObj);  // creates the table; throws for a refused name
    FItems.push_back(std::move(item));
    FDataSetNameList.append(Name_);
    return *FItems.back();
}

TQVXMLDataSet& TQVXMLDataSets::GetItem(int Index) const {
    if (Index < 0 || Index >= Count()) {
        throw jx::Exception(QStringLiteral("Data-set index %1 out of range (%2 data sets)").arg(Index).arg(Count()));
    }
    return *FItems[std::size_t(Index)];
}

TQVXMLDataSet* TQVXMLDataSets::GetItemName(const QString& Name) const {
    for (qsizetype i = 0; i < FDataSetNameList.size(); ++i) {
        if (FDataSetNameList[i].compare(Name, Qt::CaseInsensitive) == 0) return FItems[std::size_t(i)].get();
    }
    return nullptr;
}
