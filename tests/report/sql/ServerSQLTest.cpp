// Server SQL of a report document: expressions evaluated by the report's
// script, the SQL run by the reference web server on its sample database.
#include "platform/core/Exception.h"
#include "report/sql/EncodeSQL.h"
#include "tests/report/actions/ReportServerFixture.h"

using jx::desktop::Icon;
using jx::test::Json;
using jx::test::LogLine;
using jx::tools::FailureMode;

class ServerSQLTest : public jx::test::ReportServerFixture {
protected:
    void SetUp() override {
        ReportServerFixture::SetUp();
        Json request = printRequest("UEFDS0VE");
        request["serviceParameters"]["parameters"] = Json::parse(R"([{"userid":"u1"}])");
        report->setDataJSON(text(request));
        server->clearRequests();
    }

    std::string sqlUrl() const { return "/jx/formservice?service=db.openDatasetfromSQL"; }

    // The notice GetSQLData shows: its message.
    QString expectNotice() const {
        const auto shown = boxes.shown();
        if (shown.empty()) {
            ADD_FAILURE() << "no box";
            return {};
        }
        EXPECT_TRUE(shown.back().text.startsWith(QStringLiteral("提示信息：")));
        EXPECT_EQ(shown.back().caption, QStringLiteral("系统运行提示"));
        EXPECT_EQ(shown.back().icon, Icon::Information);
        return shown.back().text.mid(QStringLiteral("提示信息：").size());
    }
};

TEST_F(ServerSQLTest, CalcSQLFillsInTheValuesOfTheReportsExpressions) {
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"select * from orders", "select * from orders"},
        {"where id = [1 + 2]", "where id = 3"},
        {"where a = ['x' + 'y'] and b = [2 * 3]", "where a = xy and b = 6"},
        {"where a = '[1]'", "where a = '1'"},  // SQL quotes do not hide an expression
        {"where s = ['a]b' + '[c]']", "where s = a]b[c]"},
        {"where s = ['[' + '1+1' + ']']", "where s = [1+1]"},  // the inserted value is not evaluated again
        {"where s = '[Null]'", "where s = ''"},
        {"limit [10 div 3], [", "limit 3, ["},
        {"where a = [1] and b = [2", "where a = 1 and b = [2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(report->CalcSQL(QString::fromUtf8(c.text)).toStdString(), c.result);
    }
    EXPECT_EQ(report->ScriptLanguage, QStringLiteral("PascalScript"));
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(ServerSQLTest, CalcSQLHandsEvaluationFailuresToTheCaller) {
    EXPECT_THROW(report->CalcSQL(QStringLiteral("where id = [1 +]")), jx::Exception);
    EXPECT_THROW(report->CalcSQL(QStringLiteral("where id = [NoSuchThing]")), jx::Exception);
}

TEST_F(ServerSQLTest, GetSQLDataRunsTheFilledInSQLAndAnswersTheWholeReply) {
    const QString sql = QStringLiteral("select code, name from customers where city = '北京' or id = [2 + 2] order by id");
    const QString xml = report->GetSQLData(sql, QStringLiteral("JxQuery1"));

    const auto received = server->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].target, sqlUrl());  // the page's parameters stay off
    const QString filled = QStringLiteral("select code, name from customers where city = '北京' or id = 4 order by id");
    EXPECT_EQ(QString::fromStdString(received[0].body), jx::EncodeSQL(filled));

    EXPECT_TRUE(xml.contains(QStringLiteral("<dataset"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("北京华信医药有限公司")));
    EXPECT_TRUE(xml.contains(QStringLiteral("C004")));
    EXPECT_FALSE(xml.contains(QStringLiteral("C002")));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ServerSQLTest, GetSQLDataWithoutSQLSendsNothing) {
    EXPECT_EQ(report->GetSQLData(QString(), QStringLiteral("JxQuery1")), QString());
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ServerSQLTest, GetSQLDataShowsItsFailuresAndAnswersEmpty) {
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString sql;
        bool sent;
        bool sendLogsError;
    } cases[] = {
        {"status 500", [&] { server->setFailure("db.openDatasetfromSQL", FailureMode::Status500, "数据库忙"); },
         QStringLiteral("select 1"), true, true},
        {"refused connection",
         [&] {
             Json request = printRequest("UEFDS0VE");
             request["serviceParameters"]["host"] = refusedHost().toStdString();
             report->setDataJSON(text(request));
         },
         QStringLiteral("select 1"), false, true},
        {"expression that does not evaluate", [] {}, QStringLiteral("select [1 +]"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFailures();
        server->clearRequests();
        renewReport();
        report->setDataJSON(text(printRequest("UEFDS0VE")));
        server->clearRequests();
        c.arrange();
        const auto mark = logMark();

        EXPECT_EQ(report->GetSQLData(c.sql, QStringLiteral("JxQuery1")), QString());

        EXPECT_EQ(server->requests().size(), c.sent ? 1u : 0u);
        const QString message = expectNotice();
        EXPECT_FALSE(message.isEmpty());
        std::vector<LogLine> expected;
        if (c.sendLogsError) expected.push_back({"Error", message});
        expected.push_back({"Message", message});
        EXPECT_EQ(logLinesSince(mark), expected);
    }
}

TEST_F(ServerSQLTest, AServerErrorElementComesBackAsTheReply) {
    // The reply is not unwrapped here: the data-set reader reports it.
    const QString xml = report->GetSQLData(QStringLiteral("select * from no_such_table"), QStringLiteral("Q"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<errmsg>"))) << xml.toStdString();
    EXPECT_TRUE(boxes.shown().empty());
}
