#pragma once
// A report document as the request handlers make one: an owner component,
// the global designer, then the document, owned by the owner.
#include "report/JxReport.h"
#include "report/dataset/TQVXMLDataSet.h"
#include "report/dataset/TQVXMLDataSets.h"
#include "report/engine/TfrxDBDataset.h"
#include "report/engine/TfrxDesigner.h"
#include "tests/support/RecordingPresenter.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

namespace jx::test {

class ReportDocument : public ::testing::Test {
protected:
    void SetUp() override {
        owner = std::make_unique<QObject>();
        designer = new TfrxDesigner(owner.get());
        report = new TJxReport(owner.get());
    }

    TQVXMLDataSets& sets() const { return report->QVXMLDataSets(); }
    TfrxReportDataSets& list() const { return report->DataSets(); }

    // The listed data sets' user names, in list order.
    QStringList listed() const {
        QStringList names;
        for (int i = 0; i < list().Count(); ++i) names << list().Items(i)->UserName();
        return names;
    }

    int ownedDBDatasets() const { return int(owner->findChildren<TfrxDBDataset*>(Qt::FindDirectChildrenOnly).size()); }

    RecordedBoxes boxes;
    std::unique_ptr<QObject> owner;
    TfrxDesigner* designer = nullptr;
    TJxReport* report = nullptr;
};

} // namespace jx::test
