// The server SQL data set of templates: its SQL text, applying it through the
// report document, renames and the re-pointing of bands and views.
#include "platform/core/Exception.h"
#include "report/engine/data/TFDMemTable.h"
#include "report/engine/registry/ClassRegistry.h"
#include "report/sql/EncodeSQL.h"
#include "tests/report/actions/ReportServerFixture.h"
#include "tests/report/actions/TemplateBuilder.h"

using jx::desktop::Icon;
using jx::test::Json;
using jx::test::placeObject;
using jx::tools::FailureMode;

class JxQueryTest : public jx::test::ReportServerFixture {
protected:
    void SetUp() override {
        ReportServerFixture::SetUp();
        setUpRequest(printRequest("UEFDS0VE"));
        report->NewReport();
        query = placeObject<TJxQuery>(report->DataPage(), QStringLiteral("Q1"));
        query->setSQL({QStringLiteral("select code, name from customers order by id")});
        band = placeObject<TfrxMasterData>(page(), QStringLiteral("MasterData1"));
        band->SetDataSetName(QStringLiteral("Q1"));
        memo = placeObject<TfrxMemoView>(band, QStringLiteral("Memo1"));
        memo->SetDataSetName(QStringLiteral("q1"));
        other = placeObject<TfrxMemoView>(band, QStringLiteral("Memo2"));
        other->SetDataSetName(QStringLiteral("Other"));
    }

    void setUpRequest(const Json& request) {
        report->setDataJSON(text(request));
        server->clearRequests();
    }

    TfrxComponent* page() const { return report->FindObject(QStringLiteral("Page1")); }
    TfrxDataSet* listed(const char* name) const { return report->DataSets().Find(QString::fromUtf8(name)); }
    QStringList listedNames() const {
        QStringList names;
        for (int i = 0; i < report->DataSets().Count(); ++i) names << report->DataSets().Items(i)->UserName();
        return names;
    }
    TJxQuery* query = nullptr;
    TfrxMasterData* band = nullptr;
    TfrxMemoView* memo = nullptr;
    TfrxMemoView* other = nullptr;
};

TEST_F(JxQueryTest, IsAServerSQLDataSetThatTheEngineKnowsByName) {
    EXPECT_EQ(TJxQuery::GetDescription(), QStringLiteral("自定义数据集"));
    EXPECT_TRUE(jx::engine::ClassRegistry::instance().contains(QStringLiteral("TJxQuery")));
    EXPECT_EQ(query->UserName(), QStringLiteral("Q1"));
    EXPECT_EQ(query->FieldsCount(), 0);  // no records and no fields of its own
    query->BeforeStartReport();
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(JxQueryTest, WritingTheSQLNeverAppliesIt) {
    query->setSQL({QStringLiteral("select 1"), QStringLiteral("from orders")});
    query->setSQL({QStringLiteral("select 1"), QStringLiteral("from orders")});
    EXPECT_EQ(query->SQL(), QStringList({"select 1", "from orders"}));
    query->setSQL({});
    EXPECT_TRUE(query->SQL().isEmpty());
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(JxQueryTest, ATemplateKeepsTheSQLLinesAndLoadingDoesNotApplyThemTwice) {
    jx::test::TemplateBuilder tpl;
    tpl.query(QStringLiteral("JxQuery1"), {QStringLiteral("select billno"), QString(), QStringLiteral("  from orders")});
    report->setSchemaStr(tpl.text());

    report->loadProject();

    auto* loaded = qobject_cast<TJxQuery*>(report->FindObject(QStringLiteral("JxQuery1")));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->SQL(), QStringList({"select billno", "", "  from orders"}));
    EXPECT_EQ(loaded->UserName(), QStringLiteral("JxQuery1"));
    EXPECT_EQ(sqlSent(), (std::vector<std::string>{"select billno\r\n\r\n  from orders"}));
}

TEST_F(JxQueryTest, ApplyingRunsTheTrimmedSQLAndListsTheReplyUnderItsCaption) {
    query->setSQL({QStringLiteral(" \t"), QStringLiteral("select code from customers where id = [1 + 2]"),
                   QStringLiteral("  "), QString()});

    query->OnChangeSQL(nullptr);

    EXPECT_EQ(sqlSent(), (std::vector<std::string>{"select code from customers where id = 3"}));
    ASSERT_NE(listed("customers"), nullptr);
    listed("customers")->Open();
    EXPECT_EQ(listed("customers")->RecordCount(), 1);
    EXPECT_TRUE(boxes.shown().empty());

    query->OnChangeSQL(query);  // the sender plays no part
    EXPECT_EQ(sqlSent().size(), 2u);
    EXPECT_EQ(listedNames(), QStringList({"customers"}));  // the later reply replaced the earlier one
}

TEST_F(JxQueryTest, ABlankSQLSendsNothingAndShowsNothing) {
    for (const QStringList& sql : {QStringList(), QStringList({" ", "\r\n", "\t "})}) {
        query->setSQL(sql);
        query->OnChangeSQL(nullptr);
    }
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(JxQueryTest, AFailedRequestIsShownOnceAndTheDataSetsStay) {
    query->OnChangeSQL(nullptr);
    TfrxDataSet* before = listed("customers");
    ASSERT_NE(before, nullptr);
    server->setFailure("db.openDatasetfromSQL", FailureMode::Status500);

    query->OnChangeSQL(nullptr);

    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("系统运行提示"));
    EXPECT_EQ(listed("customers"), before);
}

TEST_F(JxQueryTest, AReplyThatCannotBeReadIsShownWithTheNoticeCaption) {
    query->OnChangeSQL(nullptr);
    TfrxDataSet* before = listed("customers");
    // A context path that leads the request to a served file of broken XML.
    Json request = printRequest("UEFDS0VE");
    servedFile(QStringLiteral("broken.xml"), "<root><dataset id='x'><fields><f id='a'/></fields><tr>");
    request["serviceParameters"]["contextpath"] = "/jx/pictures/broken.xml?x=";
    setUpRequest(request);

    query->OnChangeSQL(nullptr);

    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("错误："))) << shown[0].text.toStdString();
    EXPECT_EQ(shown[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(shown[0].icon, Icon::Information);
    EXPECT_EQ(listed("customers"), before);
}

TEST_F(JxQueryTest, AnSQLErrorOfTheServerIsShownByTheReaderAndThenWithTheNotice) {
    query->setSQL({QStringLiteral("select * from no_such_table")});
    query->OnChangeSQL(nullptr);

    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].caption.isEmpty());
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("no_such_table"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("错误：")));
    EXPECT_EQ(shown[1].caption, QStringLiteral("提示信息"));
}

TEST_F(JxQueryTest, InAPlainEngineReportTheSQLIsOnlyCarried) {
    QObject plainOwner;
    TfrxReport plain(&plainOwner);
    plain.NewReport();
    auto* carried = placeObject<TJxQuery>(plain.DataPage(), QStringLiteral("Q9"));
    carried->setSQL({QStringLiteral("select 1")});
    carried->OnChangeSQL(nullptr);
    carried->SetName(QStringLiteral("Q10"));
    EXPECT_EQ(carried->UserName(), QStringLiteral("Q10"));
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(JxQueryTest, ARenameInAnotherCaseDropsTheOldEntriesAppliesAgainAndRepointsBandsAndViews) {
    server->setSqlDatasetName("Q1");
    query->OnChangeSQL(nullptr);
    TfrxDataSet* old = listed("Q1");
    ASSERT_NE(old, nullptr);
    band->SetDataSet(old);
    band->SetDataSetName(QStringLiteral("Q1"));
    server->clearRequests();
    server->setSqlDatasetName("q1");

    query->SetName(QStringLiteral("q1"));

    EXPECT_EQ(query->Name(), QStringLiteral("q1"));
    EXPECT_EQ(query->UserName(), QStringLiteral("q1"));
    EXPECT_EQ(sqlSent().size(), 1u);
    EXPECT_EQ(listedNames(), QStringList({"q1"}));
    TfrxDataSet* renewed = listed("q1");
    EXPECT_NE(renewed, old);
    EXPECT_EQ(band->DataSetName(), QStringLiteral("q1"));
    EXPECT_EQ(band->DataSet(), renewed);
    EXPECT_EQ(memo->DataSetName(), QStringLiteral("q1"));
    EXPECT_EQ(memo->DataSet(), renewed);
    EXPECT_EQ(other->DataSetName(), QStringLiteral("Other"));
    EXPECT_EQ(other->DataSet(), nullptr);
}

TEST_F(JxQueryTest, ARenameToItsOwnNameOnlySetsTheUserName) {
    query->setUserName(QStringLiteral("别名"));
    query->SetName(QStringLiteral("Q1"));
    EXPECT_EQ(query->UserName(), QStringLiteral("Q1"));
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(band->DataSetName(), QStringLiteral("Q1"));
}

TEST_F(JxQueryTest, ABandKeepsItsDataSetWhenNothingIsListedUnderTheNewName) {
    Json request = printRequest("UEFDS0VE");
    request["format"] = "<root><dataset id='goods' caption='goods'><fields><f id='a'/></fields>"
                        "<tr><td>1</td></tr></dataset></root>";
    setUpRequest(request);
    TfrxDataSet* goods = listed("goods");
    ASSERT_NE(goods, nullptr);
    band->SetDataSet(goods);
    band->SetDataSetName(QStringLiteral("Q1"));

    query->SetName(QStringLiteral("Q2"));  // the reply is listed as "customers", the table's name

    EXPECT_EQ(sqlSent().size(), 1u);
    EXPECT_EQ(band->DataSetName(), QStringLiteral("Q2"));
    EXPECT_EQ(band->DataSet(), goods);
    EXPECT_EQ(memo->DataSetName(), QStringLiteral("Q2"));
    EXPECT_EQ(memo->DataSet(), nullptr);
}

TEST_F(JxQueryTest, ARenameThatTheReportRefusesChangesNothing) {
    placeObject<TfrxMemoView>(band, QStringLiteral("Taken"));
    EXPECT_THROW(query->SetName(QStringLiteral("taken")), jx::Exception);
    EXPECT_EQ(query->Name(), QStringLiteral("Q1"));
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(JxQueryTest, RefreshingWithoutNamesUsesTheComponentsName) {
    server->setSqlDatasetName("Q1");
    query->OnChangeSQL(nullptr);
    band->SetDataSetName(QStringLiteral("q1"));

    query->RefreshDataSet(QString(), QString());

    EXPECT_EQ(band->DataSetName(), QStringLiteral("Q1"));
    EXPECT_EQ(band->DataSet(), listed("Q1"));
    EXPECT_EQ(memo->DataSet(), listed("Q1"));
}
