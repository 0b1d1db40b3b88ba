#include "report/dataset/TQVXMLDataSet.h"

#include "report/JxReport.h"
#include "report/dataset/TQVXMLDataSets.h"
#include "report/engine/TfrxDBDataset.h"
#include "report/engine/data/AsciiCase.h"
#include "report/engine/data/TFDMemTable.h"

TQVXMLDataSet::TQVXMLDataSet(TQVXMLDataSets& collection) : FCollection(collection) {}

TQVXMLDataSet::~TQVXMLDataSet() {
    FDataSet.reset();
    delete FfrxDBDataSet.data();
}

TfrxDBDataset* TQVXMLDataSet::frxDBDataSet() const { return FfrxDBDataSet; }

TJxReport* TQVXMLDataSet::JxReportObj() const { return FJxReportObj; }

void TQVXMLDataSet::setJxReportObj(TJxReport* report) {
    FJxReportObj = report;
    if (FDataSet) return;
    auto table = std::make_unique<TFDMemTable>();
    table->setName(FDataSetName);
    FDataSet = std::move(table);
}

void TQVXMLDataSet::InitDataSet() {
    if (!FDataSet || !FDataSet->Active() || !FJxReportObj) return;
    TfrxReportDataSets& list = FJxReportObj->DataSets();

    // A newer data set replaces every listed one of the same caption.
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (i >= list.Count()) continue;  // releasing may have taken other entries of it along
        TfrxDataSet* listed = list.Items(i);
        if (!listed || !jx::data::sameTextAscii(listed->UserName(), FDataSetCaption)) continue;
        list.Delete(i);
        releaseReplaced(listed);
    }

    if (TQVXMLDataSet* named = FCollection.GetItemName(FDataSetName)) named->DelDataSet();

    // Rebinding an item lets its own earlier report data set go first.
    delete FfrxDBDataSet.data();
    auto* dataSet = new TfrxDBDataset(FJxReportObj->parent());
    dataSet->setDataSet(FDataSet.get());
    dataSet->setUserName(FDataSetCaption);
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        const TField* field = FDataSet->Fields(i);
        dataSet->FieldAliases.append(field->FieldName() + u'=' + field->DisplayLabel());
    }
    FfrxDBDataSet = dataSet;
    list.Add(dataSet);
}

void TQVXMLDataSet::releaseReplaced(TfrxDataSet* dataSet) const {
    for (int i = 0; i < FCollection.Count(); ++i) {
        if (FCollection.GetItem(i).frxDBDataSet() == dataSet) {
            delete dataSet;  // the item's pointer clears itself: released exactly once
            return;
        }
    }
    // Any other data set may be the one whose call brought this data-set XML
    // (a server SQL data set handing over its reply): release it once that
    // call has returned.
    dataSet->deleteLater();
}

void TQVXMLDataSet::DelDataSet() {
    if (!FJxReportObj) return;
    TfrxReportDataSets& list = FJxReportObj->DataSets();
    for (int i = 0; i < list.Count(); ++i) {
        TfrxDataSet* listed = list.Items(i);
        if (listed && jx::data::sameTextAscii(listed->UserName(), FDataSetName)) {
            list.Delete(i);
            return;
        }
    }
}
