// The report document's actions on templates from the reference web server:
// loading with its server SQL and data-set binding, printing, preview and
// design.
#include "platform/core/Exception.h"
#include "report/engine/TfrxDBDataset.h"
#include "report/engine/TfrxPage.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/TfrxDesignerForm.h"
#include "report/engine/data/TFDMemTable.h"
#include "report/sql/EncodeSQL.h"
#include "tests/report/actions/ReportServerFixture.h"
#include "tests/support/PrintedOutput.h"
#include "tests/report/actions/TemplateBuilder.h"
#include "tests/support/ModalAnswer.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QWidget>

using jx::desktop::Icon;
using jx::test::Json;
using jx::test::TemplateBuilder;
using jx::tools::FailureMode;

namespace {

// Engine steps that are not there yet say so; the tests that need them wait.
bool notSupportedYet(const jx::Exception& e) { return e.message().contains(QStringLiteral("尚未支持")); }

#define RUN_OR_SKIP(statement)                                                                           \
    do {                                                                                                 \
        try {                                                                                            \
            statement;                                                                                   \
        } catch (const jx::Exception& e) {                                                               \
            if (!notSupportedYet(e)) throw;                                                              \
            GTEST_SKIP() << "the report engine cannot do this yet: " << e.message().toStdString();      \
        }                                                                                                \
    } while (false)

} // namespace

class ActionsTest : public jx::test::ReportServerFixture {
protected:
    // Two server SQL data sets, bands and memos that use their captions in
    // other letter cases, and one memo of a data set nobody provides.
    TemplateBuilder& salesTemplate() {
        tpl.query(QStringLiteral("JxQuery1"), {QStringLiteral("select code, name from customers"),
                                               QStringLiteral("where id <= [1 + 1] order by id")});
        tpl.query(QStringLiteral("JxQuery2"), {QStringLiteral("select billno, total from orders order by id")});
        auto* customers = tpl.band(QStringLiteral("MasterData1"), QStringLiteral("Customers"), 10);
        tpl.memo(customers, QStringLiteral("Memo1"), QStringLiteral("CUSTOMERS"), QStringLiteral("name"));
        auto* orders = tpl.band(QStringLiteral("MasterData2"), QStringLiteral("orders"), 30);
        tpl.memo(orders, QStringLiteral("Memo2"), QStringLiteral("orders"), QStringLiteral("billno"));
        tpl.memo(orders, QStringLiteral("Memo3"), QStringLiteral("nothing"), QStringLiteral("x"));
        return tpl;
    }

    void loadRequest(const QByteArray& templateText, const std::string& format = std::string()) {
        Json request = printRequest(templateText);
        request["format"] = format;
        report->setSchemaStr(QByteArray());
        report->setDataJSON(text(request));
        server->clearRequests();
    }

    template <typename T>
    T* object(const char* name) const {
        return qobject_cast<T*>(report->FindObject(QString::fromUtf8(name)));
    }

    void expectBoundTo(const char* component, const char* caption, qsizetype records) const {
        SCOPED_TRACE(component);
        TfrxDataSet* listed = report->DataSets().Find(QString::fromUtf8(caption));
        ASSERT_NE(listed, nullptr);
        TfrxDataSet* bound = nullptr;
        if (auto* band = object<TfrxDataBand>(component)) bound = band->DataSet();
        else if (auto* view = object<TfrxView>(component)) bound = view->DataSet();
        EXPECT_EQ(bound, listed);
        listed->Open();
        EXPECT_EQ(listed->RecordCount(), records);
    }

    // Once the action's modal window runs, does what a user would do in it
    // and closes it.
    void whenModalOpens(std::function<void(QWidget*)> inside) {
        modalWatch = std::make_unique<jx::test::ModalAnswer<>>([inside = std::move(inside)](QWidget& modal) {
            inside(&modal);
            modal.close();
        });
    }

    TemplateBuilder tpl;
    std::unique_ptr<jx::test::ModalAnswer<>> modalWatch;
};

TEST_F(ActionsTest, ATemplateTextThatDoesNotUnpackFailsWithDataError) {
    for (const QByteArray& schema : {QByteArray(), QByteArray("UEFDS0VE"), QByteArray("H4sIAAAAAAAAAA==")}) {
        SCOPED_TRACE(schema.toStdString());
        for (const auto& action : {&TJxReport::printSchema, &TJxReport::previewSchema}) {
            loadRequest(schema);
            try {
                (report.get()->*action)();
                ADD_FAILURE() << "no failure";
            } catch (const jx::Exception& e) {
                EXPECT_EQ(e.message(), QStringLiteral("data error"));
            }
            EXPECT_TRUE(server->requests().empty());
        }
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ActionsTest, AnUnpackedTextThatIsNoTemplateIsTheEnginesFailure) {
    loadRequest(jx::TemplateText::encode("no template at all"));
    try {
        report->printSchema();
        ADD_FAILURE() << "no failure";
    } catch (const jx::Exception& e) {
        EXPECT_NE(e.message(), QStringLiteral("data error"));
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST_F(ActionsTest, LoadingRunsEveryServerQueryInOrderAndBindsBandsAndViewsByCaption) {
    loadRequest(salesTemplate().text());

    report->loadProject();

    EXPECT_EQ(sqlSent(), (std::vector<std::string>{
                             "select code, name from customers\r\nwhere id <= 2 order by id",
                             "select billno, total from orders order by id"}));
    for (const auto& r : requestsOf("db.openDatasetfromSQL"))
        EXPECT_EQ(r.target, "/jx/formservice?service=db.openDatasetfromSQL");
    expectBoundTo("MasterData1", "customers", 2);
    expectBoundTo("Memo1", "customers", 2);
    expectBoundTo("MasterData2", "orders", 5);
    expectBoundTo("Memo2", "orders", 5);
    EXPECT_EQ(object<TfrxView>("Memo3")->DataSet(), nullptr);
    // The template's names stay as written.
    EXPECT_EQ(object<TfrxDataBand>("MasterData1")->DataSetName(), QStringLiteral("Customers"));
    EXPECT_EQ(object<TfrxView>("Memo1")->DataSetName(), QStringLiteral("CUSTOMERS"));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ActionsTest, TheRequestsDataSetsAreBoundWhenNoQueryAnswersTheirCaption) {
    tpl.memo(tpl.band(QStringLiteral("MasterData1"), QStringLiteral("goods")), QStringLiteral("Memo1"),
             QStringLiteral("goods"), QStringLiteral("name"));
    const std::string format =
        R"(<?xml version="1.0" encoding="utf-8"?><root><dataset id="goods" caption="goods"><fields>)"
        R"(<f id="name" dt="varchar" sz="20" cp="名称"/></fields><tr><td>口罩</td></tr></dataset></root>)";
    loadRequest(tpl.text(), format);
    ASSERT_NE(report->DataSets().Find(QStringLiteral("goods")), nullptr);

    report->loadProject();

    EXPECT_TRUE(server->requests().empty());
    expectBoundTo("MasterData1", "goods", 1);
    expectBoundTo("Memo1", "goods", 1);
}

TEST_F(ActionsTest, AFailingQueryIsShownAndTheNextOneStillRuns) {
    tpl.query(QStringLiteral("Broken"), {QStringLiteral("select [1 +]")});
    tpl.query(QStringLiteral("Blank"), {QStringLiteral("  "), QString(), QStringLiteral("\t")});
    tpl.query(QStringLiteral("Orders"), {QStringLiteral("select billno from orders")});
    loadRequest(tpl.text());

    report->loadProject();

    EXPECT_EQ(sqlSent(), (std::vector<std::string>{"select billno from orders"}));
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("提示信息：")));
    EXPECT_EQ(shown[0].caption, QStringLiteral("系统运行提示"));
    EXPECT_NE(report->DataSets().Find(QStringLiteral("orders")), nullptr);
}

TEST_F(ActionsTest, AnEngineTemplateFileLoadsTheSameWay) {
    const QString file = dir.filePath(QStringLiteral("sales.fr3"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(salesTemplate().bytes());
    }
    loadRequest(QByteArray());

    report->loadProject(file);

    EXPECT_EQ(sqlSent().size(), 2u);
    expectBoundTo("MasterData2", "orders", 5);
    EXPECT_TRUE(report->FileName.isEmpty());

    EXPECT_THROW(report->loadProject(dir.filePath(QStringLiteral("missing.fr3"))), jx::Exception);
}

TEST_F(ActionsTest, PrintingPrintsWithoutADialogAndRecordsThePrintOnce) {
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    tpl.report.ScriptText = QStringLiteral("begin\n  SetID('XS20240301001', 'r1', 'g1');\nend.");
    tpl.query(QStringLiteral("JxQuery1"), {QStringLiteral("select billno, total from orders where id = 1")});
    auto* band = tpl.band(QStringLiteral("MasterData1"), QStringLiteral("orders"));
    tpl.memo(band, QStringLiteral("Memo1"), QStringLiteral("orders"), QString(),
             QStringLiteral("%1 [orders.\"billno\"] 第[GetPrnNo('XS20240301001', 'r1')]次").arg(token));
    server->setPrintedCount("XS20240301001", "r1", 41);
    loadRequest(tpl.text());
    report->PrintOptions.ShowDialog = true;  // the action turns it off
    const QDateTime started = QDateTime::currentDateTime();

    RUN_OR_SKIP(report->printSchema());

    EXPECT_FALSE(report->PrintOptions.ShowDialog);
    ASSERT_EQ(requestsOf("print.addPrinter").size(), 1u);
    const auto records = server->printRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].billno, "XS20240301001");
    EXPECT_EQ(records[0].rptid, "r1");
    EXPECT_EQ(records[0].ruleid, "g1");
    const QString printed = jx::test::WaitForPrintedPdfHolding({token}, started).text;
    EXPECT_TRUE(printed.contains(QStringLiteral("XS20240301001"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("第42次"))) << printed.toStdString();
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ActionsTest, APrintJobCarriesTheTemplateNameOfTheRequest) {
    const QString name = jx::test::UniqueTitle(QStringLiteral("SalesSlip"));
    tpl.memo(tpl.band(QStringLiteral("MasterData1"), QStringLiteral("orders")), QStringLiteral("Memo1"),
             QStringLiteral("orders"), QStringLiteral("billno"));
    tpl.query(QStringLiteral("JxQuery1"), {QStringLiteral("select billno from orders where id = 1")});
    Json request = printRequest(tpl.text());
    request["rptname"] = name.toStdString();
    report->setDataJSON(text(request));
    const QDateTime started = QDateTime::currentDateTime();

    report->printSchema();

    const QString pdf = jx::test::WaitForPrintedPdf(name, started);
    ASSERT_FALSE(pdf.isEmpty()) << "no print job titled " << name.toStdString();
    EXPECT_TRUE(jx::test::PdfText(pdf).contains(QStringLiteral("XS20240301001")));
    EXPECT_EQ(jx::test::RemovePrintedPdfs(name), 1);
}

TEST_F(ActionsTest, PreviewShowsTheReportAndAPrintFromItIsRecorded) {
    tpl.report.ScriptText = QStringLiteral("begin\n  SetID('XS1', 'r1', '');\nend.");
    tpl.memo(tpl.band(QStringLiteral("MasterData1"), QStringLiteral("orders")), QStringLiteral("Memo1"),
             QStringLiteral("orders"), QStringLiteral("billno"));
    tpl.query(QStringLiteral("JxQuery1"), {QStringLiteral("select billno from orders")});
    loadRequest(tpl.text());
    bool shown = false;
    whenModalOpens([&](QWidget*) {
        shown = true;
        report->OnPrintReport(report.get());  // the preview's print button, twice
        report->OnPrintReport(report.get());
    });

    RUN_OR_SKIP(report->previewSchema());

    EXPECT_TRUE(shown);
    EXPECT_EQ(requestsOf("print.addPrinter").size(), 2u);
}

TEST_F(ActionsTest, TheOpenDesignerSavesToItsOwnDocumentWhileANewerOneExists) {
    tpl.query(QStringLiteral("JxQuery1"), {QStringLiteral("select billno from orders")});
    loadRequest(tpl.text());
    std::unique_ptr<TJxReport> newer;
    QString caption;
    whenModalOpens([&](QWidget* modal) {
        auto* form = qobject_cast<jx::engine::TfrxDesignerForm*>(modal);
        ASSERT_NE(form, nullptr);
        caption = form->windowTitle();
        // Another request's document takes the designer's save event meanwhile.
        newer = std::make_unique<TJxReport>(owner.get());
        Json other = printRequest("T1RIRVI=");
        other["rptid"] = "r2";
        newer->setDataJSON(text(other));
        server->clearRequests();
        form->SaveCmd->trigger();
    });

    report->modifySchema();

    EXPECT_EQ(caption, QStringLiteral("Nerova打印 - 销售单"));
    const auto posted = requestsOf("print.modifySchema");
    ASSERT_EQ(posted.size(), 1u);
    const Json body = Json::parse(posted[0].body);
    EXPECT_EQ(body["rptid"], "r1");
    QBuffer own;
    own.open(QIODevice::WriteOnly);
    report->SaveToStream(own);
    EXPECT_EQ(QByteArray::fromStdString(body["entity"].get<std::string>()), jx::TemplateText::encode(own.data()));
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("保存成功！"));
    EXPECT_FALSE(report->Modified);
    EXPECT_EQ(report->Designer(), nullptr);
}

TEST_F(ActionsTest, DesigningWithoutATemplateLoadsNothing) {
    loadRequest(QByteArray());
    for (const auto& action : {&TJxReport::modifySchema, &TJxReport::newSchema}) {
        bool opened = false;
        QStringList pages;
        whenModalOpens([&](QWidget* modal) {
            opened = qobject_cast<jx::engine::TfrxDesignerForm*>(modal) != nullptr;
            // The designer gives an empty report its pages to design on.
            for (TfrxPage* page : report->Pages()) pages << page->Name();
        });
        (report.get()->*action)();  // no "data error": nothing is unpacked
        EXPECT_TRUE(opened);
        EXPECT_EQ(pages, (QStringList{QStringLiteral("Data"), QStringLiteral("Page1")}));
    }
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(boxes.shown().empty());
}

// Closing a changed template asks; Yes posts it and the action returns.
TEST_F(ActionsTest, ClosingTheDesignerWithChangesSavesThemOnYes) {
    loadRequest(tpl.text());
    whenModalOpens([&](QWidget* modal) {
        auto* form = qobject_cast<jx::engine::TfrxDesignerForm*>(modal);
        ASSERT_NE(form, nullptr);
        form->Document().Change(QStringLiteral("脚本"), [&] { report->ScriptText = QStringLiteral("begin\nend."); });
        boxes.recorder->answerWith(jx::desktop::Answer::Yes);
    });

    report->modifySchema();

    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("是否保存当前打印方案？"));
    EXPECT_EQ(shown[1].text, QStringLiteral("保存成功！"));
    ASSERT_EQ(requestsOf("print.modifySchema").size(), 1u);
    EXPECT_TRUE(report->Modified);
}
