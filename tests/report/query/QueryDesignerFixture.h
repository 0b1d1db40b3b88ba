#pragma once
// A report document with a server SQL data set "Q1" on its data page and a
// designer window open on it, beside the reference web server.
#include "report/engine/TfrxDataPage.h"
#include "report/engine/designer/DataTree.h"
#include "report/engine/designer/TfrxDesignerForm.h"
#include "report/query/TJxQuery.h"
#include "tests/report/actions/ReportServerFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace jx::test {

class QueryDesignerFixture : public ReportServerFixture {
protected:
    void SetUp() override {
        ReportServerFixture::SetUp();
        report->setDataJSON(text(printRequest("UEFDS0VE")));
        report->NewReport();
        auto placed = std::make_unique<TJxQuery>();
        placed->SetParent(report->DataPage());
        query = placed.release();  // owned by the data page
        query->SetName(QStringLiteral("Q1"));
        query->setSQL({QStringLiteral("select code, name"), QStringLiteral("from customers order by id")});
        form = std::make_unique<engine::TfrxDesignerForm>(*report);
        server->clearRequests();
    }
    void TearDown() override {
        form.reset();
        ReportServerFixture::TearDown();
    }

    engine::DataTree& tree() const { return form->DataTreeView(); }
    bool treeShows(const char* dataSet) const { return tree().DataSetItem(QString::fromUtf8(dataSet)) != nullptr; }
    TfrxDataSet* listed(const char* name) const { return report->DataSets().Find(QString::fromUtf8(name)); }
    // Binds a data set without telling the designer.
    void bindQuietly(const char* caption) const {
        report->setDataXML(QStringLiteral("<root><dataset id='g' caption='%1'><fields><f id='a'/></fields>"
                                          "<tr><td>1</td></tr></dataset></root>")
                               .arg(QString::fromUtf8(caption)));
    }

    TJxQuery* query = nullptr;
    std::unique_ptr<engine::TfrxDesignerForm> form;
};

} // namespace jx::test
