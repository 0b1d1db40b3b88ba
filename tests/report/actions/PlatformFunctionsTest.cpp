// The functions a report document adds to its template's script, answered
// against the reference web server.
#include "report/exchange/UrlEncoding.h"
#include "tests/report/actions/ReportServerFixture.h"

using jx::desktop::Icon;
using jx::script::Value;
using jx::test::Json;
using jx::test::LogLine;
using jx::tools::FailureMode;

namespace {

QString str(const Value& value) { return value.toString(); }

} // namespace

class PlatformFunctionsTest : public jx::test::ReportServerFixture {
protected:
    void SetUp() override {
        ReportServerFixture::SetUp();
        report->setDataJSON(text(printRequest("UEFDS0VE")));
        server->clearRequests();
    }

    void expectBox(const QString& text) const {
        const auto shown = boxes.shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().text, text);
        EXPECT_EQ(shown.back().caption, QStringLiteral("提示信息"));
        EXPECT_EQ(shown.back().icon, Icon::Information);
    }
};

TEST_F(PlatformFunctionsTest, TheConstructorDeclaresTheThreeFunctionsAndHooksBothEvents) {
    const auto& functions = report->FunctionList();
    ASSERT_EQ(functions.size(), 3);
    const char16_t* expected[][2] = {
        {u"function GetPrnNo(onlyid: string; rptid: string): string", u"返回打印次数"},
        {u"function SetID(onlyid: string; rptid: string; ruleid: string): string", u"设置打印标识"},
        {u"function SETIMAGEPATH(path: string): string", u"设置图片打印缓存路径"},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(functions[i].Declaration, QString::fromUtf16(expected[i][0]));
        EXPECT_EQ(functions[i].Category, QStringLiteral("平台函数"));
        EXPECT_EQ(functions[i].Description, QString::fromUtf16(expected[i][1]));
    }
    EXPECT_TRUE(report->OnUserFunction);
    EXPECT_TRUE(report->OnPrintReport);
    EXPECT_EQ(report->ScriptLanguage, QStringLiteral("PascalScript"));
}

TEST_F(PlatformFunctionsTest, GetPrnNoAnswersTheServersCountPlusOneInAnyCaseOfItsName) {
    server->setPrintedCount("XS001", "r1", 41);
    server->setPrintedCount("单据 &1", "r+2", 2147483647);
    const struct {
        const char* name;
        const char* billno;
        const char* rptid;
        const char* answer;
    } cases[] = {
        {"GetPrnNo", "XS002", "r1", "1"},  // never printed: 0
        {"GetPrnNo", "XS001", "r1", "42"},
        {"getprnno", "XS001", "r1", "42"},
        {"GETPRNNO", "XS001", "r1", "42"},
        {"GetPrnNo", "单据 &1", "r+2", "2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.billno);
        server->clearRequests();
        const Value answer = callFunction(QString::fromUtf8(c.name), {QString::fromUtf8(c.billno), QString::fromUtf8(c.rptid)});
        EXPECT_EQ(answer, Value(QString::fromUtf8(c.answer)));

        const auto received = server->requests();
        ASSERT_EQ(received.size(), 1u);
        const QString body = QStringLiteral(R"({"billno":"%1","rptid":"%2"})").arg(QString::fromUtf8(c.billno), QString::fromUtf8(c.rptid));
        EXPECT_EQ(received[0].method, "POST");
        EXPECT_EQ(QString::fromStdString(received[0].target),
                  QStringLiteral("/jx/formservice?from=print&service=print.getPrintedCount&content=") +
                      jx::exchange::urlEncode(body));
        EXPECT_EQ(received[0].body, "");
    }
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(logLines().empty());
}

TEST_F(PlatformFunctionsTest, GetPrnNoArgumentsOfOtherKindsAreSentAsTheirText) {
    callFunction(QStringLiteral("GetPrnNo"), {Value(qint64(1001)), Value()});
    const auto received = requestsOf("print.getPrintedCount");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(contentOf(received[0]), Json::parse(R"({"billno":"1001","rptid":""})"));
}

TEST_F(PlatformFunctionsTest, AFailedCountShowsTheNoticeLogsItAndTheScriptStillGetsAValue) {
    const QString notice = QStringLiteral("读取打印次数时出错！提示信息：");
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString answer;
        QString message;  // empty: any text naming the failure
        bool sendLogsError;
    } cases[] = {
        {"errmsg reply", [&] { server->setFailure("print.getPrintedCount", FailureMode::ErrMsg, "单据不存在"); }, "",
         QStringLiteral("单据不存在"), true},
        {"status 500", [&] { server->setFailure("print.getPrintedCount", FailureMode::Status500); }, "", "", true},
        {"refused connection", [&] { report->setServicePath(refusedHost() + "/jx/formservice?from=print"); }, "", "",
         true},
        {"root that is no number",
         [&] { report->setServicePath(servedFile("count.xml", "<root>abc</root>") + "?from=print"); }, "abc",
         QStringLiteral("'abc' is not a valid integer value"), false},
        {"empty root", [&] { report->setServicePath(servedFile("empty.xml", "<root></root>") + "?from=print"); }, "",
         QStringLiteral("'' is not a valid integer value"), false},
    };
    const QString servicePath = report->ServicePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFailures();
        report->setServicePath(servicePath);
        c.arrange();
        const auto boxesBefore = boxes.shown().size();
        const auto mark = logMark();

        const Value answer = callFunction(QStringLiteral("GetPrnNo"), {QStringLiteral("XS001"), QStringLiteral("r1")});

        EXPECT_EQ(answer, Value(c.answer));
        const auto shown = boxes.shown();
        ASSERT_EQ(shown.size(), boxesBefore + 1);
        ASSERT_TRUE(shown.back().text.startsWith(notice));
        const QString message = shown.back().text.mid(notice.size());
        if (!c.message.isEmpty()) EXPECT_EQ(message, c.message);
        else EXPECT_FALSE(message.isEmpty());
        expectBox(shown.back().text);

        std::vector<LogLine> expected;
        if (c.sendLogsError) expected.push_back({"Error", message});
        expected.push_back({"Warning", notice + message});
        EXPECT_EQ(logLinesSince(mark), expected);
    }
}

TEST_F(PlatformFunctionsTest, SetIDRecordsEveryPrintOnceWithTheLatestValues) {
    EXPECT_EQ(callFunction(QStringLiteral("SetID"), {QStringLiteral("XS001"), QStringLiteral("r1"), QStringLiteral("g1")}),
              Value(QString()));
    EXPECT_TRUE(server->requests().empty());  // SetID itself sends nothing

    firePrintStart();
    firePrintStart();
    callFunction(QStringLiteral("setid"), {QStringLiteral(" 单据\"2\" "), Value(qint64(7)), Value()});
    firePrintStart();

    const auto received = requestsOf("print.addPrinter");
    ASSERT_EQ(received.size(), 3u);
    const QString body = QStringLiteral(R"({"billno":"XS001","rptid":"r1","ruleid":"g1"})");
    EXPECT_EQ(QString::fromStdString(received[0].target),
              QStringLiteral("/jx/formservice?from=print&service=print.addPrinter&content=") + jx::exchange::urlEncode(body));
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(contentOf(received[2]), Json::parse(R"({"billno":" 单据\"2\" ","rptid":"7","ruleid":""})"));

    const auto records = server->printRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].billno, "XS001");
    EXPECT_EQ(records[1].ruleid, "g1");
    EXPECT_EQ(records[2].billno, " 单据\"2\" ");  // untrimmed
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PlatformFunctionsTest, NoPrintRecordWithoutADocumentId) {
    firePrintStart();  // the script never called SetID
    callFunction(QStringLiteral("SetId"), {QStringLiteral(" \t\r\n "), QStringLiteral("r1"), QStringLiteral("g1")});
    firePrintStart();
    callFunction(QStringLiteral("SETID"), {Value(), QStringLiteral("r1"), QStringLiteral("g1")});
    firePrintStart();
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(server->printRecords().empty());
}

TEST_F(PlatformFunctionsTest, AFailedPrintRecordShowsTheNoticeLogsItAndPrintingGoesOn) {
    callFunction(QStringLiteral("SetID"), {QStringLiteral("XS001"), QStringLiteral("r1"), QStringLiteral("g1")});
    const QString notice = QStringLiteral("定义打印次数时出错！提示信息：");
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {"errmsg reply", [&] { server->setFailure("print.addPrinter", FailureMode::ErrMsg, "记录失败"); },
         QStringLiteral("记录失败")},
        {"status 500", [&] { server->setFailure("print.addPrinter", FailureMode::Status500); }, ""},
        {"refused connection", [&] { report->setServicePath(refusedHost() + "/jx/formservice?from=print"); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const auto boxesBefore = boxes.shown().size();
        const auto mark = logMark();

        EXPECT_NO_THROW(firePrintStart());

        const auto shown = boxes.shown();
        ASSERT_EQ(shown.size(), boxesBefore + 1);
        ASSERT_TRUE(shown.back().text.startsWith(notice));
        const QString message = shown.back().text.mid(notice.size());
        if (!c.message.isEmpty()) EXPECT_EQ(message, c.message);
        expectBox(shown.back().text);
        EXPECT_EQ(logLinesSince(mark), (std::vector<LogLine>{{"Error", message}, {"Warning", notice + message}}));
    }
    EXPECT_TRUE(server->printRecords().empty());
}

TEST_F(PlatformFunctionsTest, SetImagePathEndsTheFolderWithABackslash) {
    const struct {
        Value path;
        const char* stored;
    } cases[] = {
        {QStringLiteral("C:\\cache\\"), "C:\\cache\\"},
        {QStringLiteral("C:\\cache"), "C:\\cache\\"},
        {QStringLiteral("/tmp/cache/"), "/tmp/cache/\\"},
        {QString(), "\\"},
        {Value(), "\\"},
        {QStringLiteral("图片"), "图片\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(callFunction(QStringLiteral("SetImagePath"), {c.path}), Value(QString()));
        EXPECT_EQ(report->SetImagePath(), QString::fromUtf8(c.stored));
    }
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(PlatformFunctionsTest, OtherNamesAreLeftUnanswered) {
    for (const char* name : {"GetPrnNo2", "SETIMAGE", "", "ſetid"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(callFunction(QString::fromUtf8(name), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
                  Value());
    }
    firePrintStart();
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(report->SetImagePath().isEmpty());
}

TEST_F(PlatformFunctionsTest, TheReportsScriptReachesTheFunctionsThroughTheEngine) {
    server->setPrintedCount("XS001", "r1", 41);
    EXPECT_EQ(report->Calc(QStringLiteral("GetPrnNo('XS001', 'r1')")).toString(), QStringLiteral("42"));
    EXPECT_EQ(report->Calc(QStringLiteral("'第' + getprnno('XS001', 'r1') + '次'")).toString(), QStringLiteral("第42次"));
    report->Calc(QStringLiteral("SetID('XS001', 'r1', 'g1') + SETIMAGEPATH('/tmp/图片')"));
    EXPECT_EQ(report->SetImagePath(), QStringLiteral("/tmp/图片\\"));
    firePrintStart();

    ASSERT_EQ(server->printRecords().size(), 1u);
    EXPECT_EQ(server->printRecords()[0].ruleid, "g1");
    EXPECT_EQ(requestsOf("print.getPrintedCount").size(), 2u);
}
