// The request's data-set XML and a server query's answer are read with boxes
// for the server's error elements, and the window goes while such a box is
// up: reading stops there, the document goes once, and nothing more is
// shown, queried or printed.
#include "report/engine/ReportClosed.h"
#include "tests/report/actions/OwnerGoneFixture.h"
#include "tests/support/PrintedOutput.h"

using jx::test::closedMessage;
using jx::test::WindowGoesDuringBox;

namespace {

const char16_t* const kCompleteDataSet =
    u"<dataset id='A' caption='A'><fields><f id='a' dt='string' sz='10'/></fields><tr><td>1</td></tr></dataset>";

} // namespace

class OwnerGoneDuringDataTest : public OwnerGoneTest {
protected:
    void SetUp() override {
        OwnerGoneTest::SetUp();
        presenter = std::make_shared<WindowGoesDuringBox>([this] { windowGoes(); });
        guard.emplace(presenter);
    }

    std::shared_ptr<WindowGoesDuringBox> presenter;
    std::optional<jx::desktop::PresenterGuard> guard;
};

// The request handlers hold the document from its creation, so the
// request's own data-set XML is read under that hold.
TEST_F(OwnerGoneDuringDataTest, TheRequestsDataErrorBoxEndsTheSetUp) {
    Json request = printRequest(ordersTemplate(QStringLiteral("单号")).text());
    request["format"] = QStringLiteral("<r>%1<errmsg>数据库连接失败</errmsg>%1</r>")
                            .arg(QString::fromUtf16(kCompleteDataSet))
                            .toStdString();
    QString failure;
    {
        const jx::engine::ActionHold<TJxReport> hold(*document);
        try {
            document->setDataJSON(text(request));
        } catch (const jx::Exception& e) {
            failure = e.message();
        }
    }

    EXPECT_TRUE(document.isNull());
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].text, QStringLiteral("数据库连接失败"));
    EXPECT_FALSE(failure.isEmpty());
}

// A server query's SQL fails on the server, whose answer carries the error
// element: its box is the last the request shows.
TEST_F(OwnerGoneDuringDataTest, AQuerysDataErrorBoxEndsTheRequest) {
    const QString token = jx::test::UniqueTitle(QStringLiteral("Gone"));
    ordersTemplate(token);
    tpl.query(QStringLiteral("Broken"), {QStringLiteral("select nosuchcolumn from orders")});
    tpl.query(QStringLiteral("Later"), {QStringLiteral("select billno from orders where id = 2")});
    load(tpl.text(), token);

    const QString failure = runAction(&TJxReport::printSchema);

    EXPECT_TRUE(document.isNull());
    EXPECT_TRUE(closedMessage(failure)) << failure.toStdString();
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_TRUE(presenter->shown[0].text.contains(QStringLiteral("nosuchcolumn")))
        << presenter->shown[0].text.toStdString();
    EXPECT_EQ(sqlSent().size(), 2u);
    EXPECT_TRUE(requestsOf("print.addPrinter").empty());
    EXPECT_EQ(jx::test::RemovePrintedPdfs(token), 0);
}

// A template script shows boxes while the report is prepared, and the
// window goes while the first is up: the script runs on to its end (no more
// server calls), and nothing is printed.
TEST_F(OwnerGoneDuringDataTest, AScriptBoxEndsThePrint) {
    const QString token = jx::test::UniqueTitle(QStringLiteral("Gone"));
    ordersTemplate(token);
    tpl.report.ScriptText = QStringLiteral(
        "begin\n  SetID('XS1', 'r1', 'g1');\n  ShowMessage('第一');\n  ShowMessage(GetPrnNo('XS1', 'r1'));\nend.");
    load(tpl.text(), token);

    const QString failure = runAction(&TJxReport::printSchema);

    EXPECT_TRUE(document.isNull());
    EXPECT_TRUE(closedMessage(failure)) << failure.toStdString();
    ASSERT_GE(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].text, QStringLiteral("第一"));
    EXPECT_TRUE(requestsOf("print.getPrintedCount").empty());
    EXPECT_TRUE(requestsOf("print.addPrinter").empty());
    EXPECT_EQ(jx::test::RemovePrintedPdfs(token), 0);
}
