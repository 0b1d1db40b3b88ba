/*
 * Exercises TJxReport::setDataJSON, which sets a report up from a print request given as JSON
 * text. The text is kept in DataJSON, and then the members are checked one at a time. When entity
 * holds only whitespace, the template is fetched from the print.getSchema form service using the
 * request's parameters and headers, and the fetched text fills entity and SchemaStr. The format,
 * servicepath and imagepath members are read after that fetch, so a failing step leaves every
 * later setting untouched.
 */
#include "platform/core/Exception.h"
#include "report/dataset/TQVXMLDataSets.h"
#include "tests/report/exchange/ExchangeFixture.h"

using jx::test::ExchangeFixture;
using jx::test::Json;
using jx::test::LogEntry;
using jx::tools::FailureMode;

class DataJsonTest : public ExchangeFixture {
protected:
    // A request without a template, so that setting it fetches r1's.
    Json fetchingRequest() const {
        Json request = printRequest();
        // Spaces, a tab, CR and LF together still count as a blank entity, so blankness is judged
        // past whitespace, not by emptiness alone.
        request["entity"] = " \t\r\n";
        return request;
    }
};

TEST_F(DataJsonTest, AnEmptyTextChangesNothingElse) {
    report->setDataJSON(text(printRequest()));
    const Json before = report->JSON();
    server->clearRequests();

    // An empty text is stored but acts on nothing: no request goes out, and JSON and SchemaStr
    // keep what the previous call set.
    report->setDataJSON(QString());
    EXPECT_EQ(report->DataJSON(), QString());
    EXPECT_EQ(report->JSON(), before);
    // SchemaStr holds the entity's bytes exactly as the request gave them.
    EXPECT_EQ(report->SchemaStr(), QByteArray("UEFDS0VE"));
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(DataJsonTest, ARequestThatCarriesItsTemplateSendsNothing) {
    Json request = printRequest();
    // A non-blank entity means no fetch; format then supplies DataXML, both paths come straight
    // from the request, rptname renames the designer, and nothing is logged.
    request["format"] = "<xml/>";
    const QString requestText = text(request);
    report->setDataJSON(requestText);

    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(report->DataJSON(), requestText);
    EXPECT_EQ(report->JSON(), request);
    EXPECT_EQ(report->SchemaStr(), QByteArray("UEFDS0VE"));
    EXPECT_EQ(report->DataXML(), QStringLiteral("<xml/>"));
    EXPECT_EQ(report->ServicePath(), QString::fromStdString(server->servicePath()));
    EXPECT_EQ(report->ImagePath(), QString::fromStdString(server->pictureBase()));
    EXPECT_EQ(designer->rptName, QStringLiteral("销售单"));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(DataJsonTest, ABlankEntityFetchesTheTemplateWithThePageParameters) {
    // The template contains a CRLF, to show that the fetched text is stored byte for byte, line
    // break included.
    const std::string templateText = std::string(76, 'A') + "\r\n" + "QUJD";
    server->putTemplate("报表\"1", templateText);
    Json request = fetchingRequest();
    request["rptid"] = "报表\"1";
    // Only the first member of each parameter object enters the query, in list order: ignored is
    // dropped, the number 5 becomes 5, null becomes an empty value, and non-ASCII text and spaces
    // are percent-encoded from UTF-8.
    request["serviceParameters"]["parameters"] =
        Json::parse(R"([{"dept":"01"},{"name":"张 三","ignored":"x"},{"n":5},{"z":null}])");
    request["serviceParameters"]["headers"] = Json::parse(R"([{"name":"X-Session","value":"abc"}])");
    report->setDataJSON(text(request));

    const auto received = server->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].target,
              "/jx/formservice?service=print.getSchema&dept=01&name=%E5%BC%A0%20%E4%B8%89&n=5&z=");
    // The body carries only rptid, with its quote escaped and its non-ASCII text left as raw
    // UTF-8.
    EXPECT_EQ(received[0].body, "{\"rptid\":\"报表\\\"1\"}");
    // Each name/value entry of headers becomes a header of the fetch.
    EXPECT_EQ(received[0].header("X-Session"), std::optional<std::string>("abc"));

    EXPECT_EQ(report->JSON()["entity"], templateText);
    EXPECT_EQ(report->SchemaStr(), QByteArray::fromStdString(templateText));
    // The fetched text takes the place of the blank one; the other members keep theirs.
    Json expected = request;
    expected["entity"] = templateText;
    EXPECT_EQ(report->JSON(), expected);
    // The fetched text is also written to the log as a warning.
    EXPECT_EQ(logLines(), (std::vector<LogEntry>{{"Warning", QString::fromStdString(templateText)}}));
}

TEST_F(DataJsonTest, NumericRptidIsSentAsAString) {
    server->putTemplate("5", "RklWRQ==");
    Json request = fetchingRequest();
    // A numeric rptid goes out as the string "5".
    request["rptid"] = 5;
    report->setDataJSON(text(request));
    ASSERT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(server->requests()[0].body, R"({"rptid":"5"})");
    EXPECT_EQ(report->SchemaStr(), QByteArray("RklWRQ=="));
}

TEST_F(DataJsonTest, AnEmptyRootLeavesTheTemplateEmpty) {
    // The server holds no template r1, yet the fetch succeeds with empty text, so entity becomes
    // an empty string and the logged warning is empty too.
    report->setDataJSON(text(fetchingRequest()));  // the server knows no template r1
    EXPECT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(report->JSON()["entity"], "");
    EXPECT_TRUE(report->SchemaStr().isEmpty());
    EXPECT_EQ(logLines(), (std::vector<LogEntry>{{"Warning", QString()}}));
}

TEST_F(DataJsonTest, SettingItTwiceAppendsTheParametersAgain) {
    Json request = fetchingRequest();
    request["serviceParameters"]["parameters"] = Json::parse(R"([{"a":"1"},{"b":"2"}])");
    report->setDataJSON(text(request));
    report->setDataJSON(text(request));
    const auto received = server->requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].target, "/jx/formservice?service=print.getSchema&a=1&b=2");
    EXPECT_EQ(received[1].target, "/jx/formservice?service=print.getSchema&a=1&b=2&a=1&b=2");
}

TEST_F(DataJsonTest, WithoutRptnameTheDesignerKeepsItsName) {
    designer->rptName = QStringLiteral("上一个");
    Json request = printRequest();
    request.erase("rptname");
    // With rptname absent, the designer's name is left as it was rather than cleared.
    report->setDataJSON(text(request));
    EXPECT_EQ(designer->rptName, QStringLiteral("上一个"));
}

TEST_F(DataJsonTest, BadRequestsFailAtTheStepThatReadsThem) {
    // Each case gives the request text, a check on the exception message, and how many requests
    // reached the server before the failure: 0 for checks made before the fetch, 1 for format,
    // servicepath and imagepath, which are read after it.
    struct Case {
        const char* name;
        std::function<QString()> requestText;
        std::function<bool(const QString&)> messageFits;
        std::size_t requestsSent;
    };
    const auto is = [](const char* message) {
        return [m = QString::fromUtf8(message)](const QString& got) { return got == m; };
    };
    // Copies the full or the fetching request, walks the path's earlier keys with operator[] to
    // the parent object, and erases the last key there.
    const auto without = [&](std::initializer_list<const char*> path, bool fetch) {
        return [this, path = std::vector<const char*>(path), fetch] {
            Json request = fetch ? fetchingRequest() : printRequest();
            Json* parent = &request;
            for (std::size_t i = 0; i + 1 < path.size(); ++i) parent = &(*parent)[path[i]];
            parent->erase(path.back());
            return text(request);
        };
    };
    // A JSON array gets the same message as a request without serviceParameters.
    const Case cases[] = {
        {"not JSON", [] { return QStringLiteral("{\"rptid\": \"r1\", "); },
         [](const QString& m) { return m.startsWith(QStringLiteral("打印请求不是有效的 JSON：")); }, 0},
        {"a JSON array", [] { return QStringLiteral("[1, 2]"); }, is("未传递 serviceParameters/host 参数"), 0},
        {"no serviceParameters", without({"serviceParameters"}, true), is("未传递 serviceParameters/host 参数"), 0},
        {"no contextpath", without({"serviceParameters", "contextpath"}, true),
         is("未传递 serviceParameters/contextpath 参数"), 0},
        {"no parameters", without({"serviceParameters", "parameters"}, true),
         is("未传递 serviceParameters/parameters 参数"), 0},
        {"a parameter without members",
         [&] {
             Json request = fetchingRequest();
             // An empty object has no member to send, so it is refused; the message counts from 1,
             // naming the second element as element 2.
             request["serviceParameters"]["parameters"] = Json::parse(R"([{"a":"1"},{}])");
             return text(request);
         },
         is("serviceParameters/parameters 参数的第 2 个元素应为至少有一个成员的对象"), 0},
        {"no entity", without({"entity"}, false), is("未传递 entity 参数"), 0},
        {"no rptid for the fetch", without({"rptid"}, true), is("未传递 rptid 参数"), 0},
        {"no headers for the fetch", without({"serviceParameters", "headers"}, true),
         is("未传递 serviceParameters/headers 参数"), 0},
        {"no format", without({"format"}, true), is("未传递 format 参数"), 1},
        {"no servicepath", without({"servicepath"}, true), is("未传递 servicepath 参数"), 1},
        {"no imagepath", without({"imagepath"}, true), is("未传递 imagepath 参数"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearRequests();
        // A fresh report per case keeps one case's settings out of the next, while the fixture's
        // designer stays.
        report = std::make_unique<TJxReport>(&owner);
        const QString requestText = c.requestText();
        try {
            report->setDataJSON(requestText);
            ADD_FAILURE() << "accepted";
        } catch (const jx::Exception& e) {
            EXPECT_TRUE(c.messageFits(e.message())) << e.message().toStdString();
        }
        // The text is kept even when refused, so it is stored before any step reads it.
        EXPECT_EQ(report->DataJSON(), requestText);
        EXPECT_EQ(server->requests().size(), c.requestsSent);
        // Nothing after the failing step has happened.
        EXPECT_TRUE(report->ServicePath().isEmpty());
        EXPECT_TRUE(report->ImagePath().isEmpty());
    }
    // Failures arrive only as exceptions, and no message box is shown.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DataJsonTest, AFailedFetchIsLoggedAndStopsTheSetUp) {
    // The fetch fails in two ways: an error envelope whose text becomes the message, and an HTTP
    // 500 whose status appears in the message.
    const std::pair<FailureMode, std::function<bool(const QString&)>> failures[] = {
        {FailureMode::ErrMsg, [](const QString& m) { return m == QStringLiteral("无权访问模板"); }},
        {FailureMode::Status500, [](const QString& m) { return m.contains(QStringLiteral(" 500 ")); }},
    };
    for (const auto& [mode, messageFits] : failures) {
        report = std::make_unique<TJxReport>(&owner);
        server->setFailure("print.getSchema", mode, "无权访问模板");
        Json request = fetchingRequest();
        // format is set so that an empty DataXML afterwards shows that the step after the fetch
        // never ran.
        request["format"] = "<xml/>";
        const auto linesBefore = logLines().size();
        try {
            report->setDataJSON(text(request));
            ADD_FAILURE() << "accepted";
        } catch (const jx::Exception& e) {
            EXPECT_TRUE(messageFits(e.message())) << e.message().toStdString();
            const auto lines = logLines();
            ASSERT_EQ(lines.size(), linesBefore + 1);
            // The one new log line is an Error entry carrying the exception's own message.
            EXPECT_EQ(lines.back(), (LogEntry{"Error", e.message()}));
        }
        // The blank entity stays as sent, since no fetched text arrived.
        EXPECT_EQ(report->JSON()["entity"], " \t\r\n");
        EXPECT_TRUE(report->DataXML().isEmpty());
        EXPECT_TRUE(report->SchemaStr().isEmpty());
        EXPECT_TRUE(report->ServicePath().isEmpty());
    }
    EXPECT_TRUE(boxes.shown().empty());
}
