#include "platform/core/Exception.h"
#include "tests/report/exchange/ExchangeFixture.h"

#include <QFile>

using jx::test::ExchangeFixture;
using jx::test::Json;
using jx::test::LogEntry;

namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class SendTest : public ExchangeFixture {};

TEST_F(SendTest, PostsTheFixedHeadersInOrderThenThePagesHeaders) {
    Json request = printRequest();
    request["serviceParameters"]["headers"] = Json::parse(R"([
        {"name":"X-Token","value":"first"},
        {"name":"accept-encoding","value":"gzip"},
        {"name":"Accept-Encoding","value":"identity"},
        {"name":"X-Gone","value":"1"},
        {"name":"x-token","value":"second"},
        {"name":"x-gone","value":""}])");
    report->setDataJSON(text(request));
    server->putTemplate("r7", "模板 TEXT");

    const QString body = QStringLiteral(R"({"rptid":"r7"})");
    EXPECT_EQ(report->Send(formService("print.getSchema"), body, true), QStringLiteral("模板 TEXT"));

    const auto received = server->requests();
    ASSERT_EQ(received.size(), 1u);
    const auto& r = received[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/jx/formservice?service=print.getSchema");
    EXPECT_EQ(r.body, R"({"rptid":"r7"})");
    EXPECT_EQ(jx::test::headersBesidesProtocol(r),
              (jx::test::fixedHeaderLines() + Lines{{"x-token", "second"}, {"Accept-Encoding", "identity"}}));
    EXPECT_EQ(r.headerValues("Host"), std::vector<std::string>{"127.0.0.1:" + std::to_string(server->port())});
    EXPECT_EQ(r.headerValues("Content-Length"), std::vector<std::string>{"14"});
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(logLines().empty());
}

TEST_F(SendTest, SendsTheBodyAsUtf8WithAnExactLength) {
    report->setDataJSON(text(printRequest()));
    const QString large = QString(2 * 1024 * 1024, QLatin1Char('x'));
    const QString bodies[] = {QString(), QStringLiteral("中文 body ü"), large};
    for (const QString& content : bodies) {
        server->clearRequests();
        report->Send(formService("print.getSchema"), content, false);  // the server refuses these as JSON
        const auto received = server->requests();
        ASSERT_EQ(received.size(), 1u);
        const QByteArray utf8 = content.toUtf8();
        EXPECT_EQ(received[0].method, "POST");
        EXPECT_EQ(received[0].body, utf8.toStdString());
        EXPECT_EQ(received[0].headerValues("Content-Length"), std::vector<std::string>{std::to_string(utf8.size())});
        EXPECT_FALSE(received[0].header("Expect").has_value());
        EXPECT_FALSE(received[0].header("Transfer-Encoding").has_value());
    }
}

TEST_F(SendTest, WithoutUnwrappingTheResultIsTheWholeReply) {
    report->setDataJSON(text(printRequest()));
    server->putTemplate("r1", "ABC");
    const QString reply = report->Send(formService("print.getSchema"), QStringLiteral(R"({"rptid":"r1"})"), false);
    EXPECT_TRUE(reply.contains(QStringLiteral("<root>ABC</root>"))) << reply.toStdString();
}

TEST_F(SendTest, TheUrlGoesOutAsGivenWithOnlyUnfitCharactersEscaped) {
    report->setDataJSON(text(printRequest()));
    const QString url = formService(QStringLiteral("print.getSchema&a=%41+b&name=张 三&x=1#2"));
    report->Send(url, QStringLiteral(R"({"rptid":"r1"})"), true);
    const auto received = server->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].target,
              "/jx/formservice?service=print.getSchema&a=%41+b&name=%E5%BC%A0%20%E4%B8%89&x=1%232");
}

TEST_F(SendTest, EveryFailureIsLoggedAsAnErrorAndThrownUnchanged) {
    QFile note(picturesDir + "/note.txt");
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("plain text, not XML");
    note.close();

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<QString()> url;
        std::function<bool(const QString&)> messageFits;
        std::size_t requestsReceived;
    };
    const auto contains = [](QString part) { return [part](const QString& m) { return m.contains(part); }; };
    const QString refused = refusedHost();
    const Case cases[] = {
        {"errmsg reply", [&] { server->setFailure("print.getSchema", jx::tools::FailureMode::ErrMsg, "模板不存在"); },
         [&] { return formService("print.getSchema"); },
         [](const QString& m) { return m == QStringLiteral("模板不存在"); }, 1},
        {"status 500", [&] { server->setFailure("print.getSchema", jx::tools::FailureMode::Status500); },
         [&] { return formService("print.getSchema"); },
         [&](const QString& m) {
             return m.contains("HTTP/1.1 500 Internal Server Error") && m.contains(formService("print.getSchema"));
         }, 1},
        {"not found", [] {}, [&] { return host() + "/elsewhere"; },
         [&](const QString& m) { return m.contains(" 404 ") && m.contains(host() + "/elsewhere"); }, 1},
        {"reply that is not XML", [] {}, [&] { return QString::fromStdString(server->pictureBase()) + "note.txt"; },
         contains(QStringLiteral("XML")), 1},
        {"refused connection", [] {}, [&] { return refused + "/jx/formservice?service=print.getSchema"; },
         contains(refused + "/jx/formservice?service=print.getSchema"), 0},
        {"scheme other than http", [] {}, [&] { return QStringLiteral("file:///etc/hostname"); },
         contains(QStringLiteral("file:///etc/hostname")), 0},
        {"header element without value",
         [&] {
             Json request = printRequest();
             request["serviceParameters"]["headers"] = Json::parse(R"([{"name":"X-A"}])");
             report->setDataJSON(text(request));
         },
         [&] { return formService("print.getSchema"); },
         [](const QString& m) { return m == QStringLiteral("serviceParameters/headers 参数的第 1 个元素缺少 value"); }, 0},
        {"headers member absent",
         [&] {
             Json request = printRequest();
             request["serviceParameters"].erase("headers");
             report->setDataJSON(text(request));
         },
         [&] { return formService("print.getSchema"); },
         [](const QString& m) { return m == QStringLiteral("未传递 serviceParameters/headers 参数"); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        report = std::make_unique<TJxReport>(&owner);
        report->setDataJSON(text(printRequest()));
        server->clearRequests();
        server->clearFailures();
        const std::size_t logged = logLines().size();
        c.arrange();
        const QString url = c.url();

        QString message;
        try {
            report->Send(url, QStringLiteral(R"({"rptid":"r1"})"), true);
            ADD_FAILURE() << "no failure";
        } catch (const jx::Exception& e) {
            message = e.message();
        }
        EXPECT_TRUE(c.messageFits(message)) << message.toStdString();
        const auto lines = logLines();
        ASSERT_EQ(lines.size(), logged + 1);
        EXPECT_EQ(lines.back(), (LogEntry{"Error", message}));
        EXPECT_EQ(server->requests().size(), c.requestsReceived);
    }
    EXPECT_TRUE(boxes.shown().empty());
}
