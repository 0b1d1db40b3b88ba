// Requests to the browser shell window's server: what each frame is
// answered, logged and shown.
#include "RequestServerFixture.h"

#include "service/requests/RequestMasking.h"

#include <optional>

namespace jx::test {
namespace {

using service::RequestStyle;
using Log = std::vector<std::pair<const char*, QString>>;

struct Case {
    const char* name;
    QString frame;
    QStringList replies;
    Log log;                        // after the Message line of the frame
    std::optional<QString> box;     // text after "打印请求格式无效！"
    bool boxIsPrefix = false;       // the reader's own wording follows
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const QString kJsonError = QStringLiteral("打印请求不是有效的 JSON：");

Case failing(const char* name, const QString& frame, const QString& message, bool logsRequest = false) {
    Log log;
    if (logsRequest) log.emplace_back("Alert", QStringLiteral("收到请求rptid:7；command:scan"));
    log.emplace_back("Error", message);
    log.emplace_back("Hint", frame);
    return {name, frame, {}, log, message};
}

std::vector<Case> cases() {
    const QString heartbeatRequest = QStringLiteral(R"({"rptid":"1","command":"heartbeat"})");
    return {
        {"EmptyFrameIsOnlyLogged", QString(), {}, {}, std::nullopt},
        {"PlainHeartbeat", QStringLiteral("heartbeat"), {}, {{"Hint", QStringLiteral("heartbeat")}}, std::nullopt},
        {"PlainHeartbeatUpperCase", QStringLiteral("HEARTBEAT"), {}, {{"Hint", QStringLiteral("heartbeat")}},
         std::nullopt},
        {"HeartbeatCommand", heartbeatRequest, {QStringLiteral("收到心跳")},
         {{"Alert", QStringLiteral("收到请求rptid:1；command:heartbeat")}, {"Hint", QStringLiteral("心跳")}},
         std::nullopt},
        {"NumericRptidAndMixedCaseCommand", QStringLiteral(R"({"rptid":1,"command":"HeartBeat"})"),
         {QStringLiteral("收到心跳")},
         {{"Alert", QStringLiteral("收到请求rptid:1；command:HeartBeat")}, {"Hint", QStringLiteral("心跳")}},
         std::nullopt},
        {"BlankRptidPasses", QStringLiteral(R"({"rptid":" ","command":"heartbeat"})"), {QStringLiteral("收到心跳")},
         {{"Alert", QStringLiteral("收到请求rptid: ；command:heartbeat")}, {"Hint", QStringLiteral("心跳")}},
         std::nullopt},
        failing("QuotedHeartbeatIsNoObject", QStringLiteral("\"heartbeat\""), QStringLiteral("未传递 rptid 参数")),
        failing("ArrayIsNoObject", QStringLiteral("[1,2]"), QStringLiteral("未传递 rptid 参数")),
        failing("EmptyRptid", QStringLiteral(R"({"rptid":"","command":"heartbeat"})"),
                QStringLiteral("未传递有效的 rptid 参数")),
        failing("NullRptid", QStringLiteral(R"({"rptid":null,"command":"heartbeat"})"),
                QStringLiteral("未传递有效的 rptid 参数")),
        failing("OnlyAnInvalidCommand", QStringLiteral(R"({"command":"bogus"})"), QStringLiteral("未传递 rptid 参数")),
        failing("RptidSpelledInUpperCase", QStringLiteral(R"({"RptId":"1","command":"heartbeat"})"),
                QStringLiteral("未传递 rptid 参数")),
        failing("CommandMissing", QStringLiteral(R"({"rptid":"1"})"), QStringLiteral("未传递 command 参数")),
        failing("CommandEmpty", QStringLiteral(R"({"rptid":"1","command":""})"),
                QStringLiteral("未传递有效的 command 参数")),
        failing("UnknownCommandAfterItsAlertLine", QStringLiteral(R"({"rptid":"7","command":"scan"})"),
                QStringLiteral("请求命令无效！"), true),
    };
}

class BrowserShellRequests : public RequestServerFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(BrowserShellRequests, AnsweredLoggedAndShownAsTabled) {
    const Case& c = GetParam();
    startServer(RequestStyle::BrowserShell);
    const Served served = serve(c.frame);

    EXPECT_EQ(served.replies, c.replies);
    std::vector<std::string> expected{Line("Message", c.frame)};
    for (const auto& [level, text] : c.log) expected.push_back(Line(level, text));
    EXPECT_EQ(served.log, expected);
    if (!c.box) {
        EXPECT_TRUE(served.boxes.empty());
        return;
    }
    ASSERT_EQ(served.boxes.size(), 1u);
    EXPECT_EQ(served.boxes[0].text, QStringLiteral("打印请求格式无效！") + *c.box);
    EXPECT_EQ(served.boxes[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(served.boxes[0].icon, desktop::Icon::Information);
    EXPECT_EQ(served.boxes[0].buttons, desktop::Buttons::Ok);
}

INSTANTIATE_TEST_SUITE_P(Frames, BrowserShellRequests, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class BrowserShellRequestFailures : public RequestServerFixture {};

// Not JSON: the reader's reason and position, never the piece of text it
// stopped at (it may be part of a cookie).
TEST_F(BrowserShellRequestFailures, TextThatIsNotJsonShowsTheReadersReason) {
    startServer(RequestStyle::BrowserShell);
    for (const QString& frame : {QStringLiteral("heartbeat "), QStringLiteral(R"({"rptid":"1","command":secret-cookie})")}) {
        const Served served = serve(frame);
        EXPECT_TRUE(served.replies.isEmpty());
        ASSERT_EQ(served.boxes.size(), 1u);
        const QString message = served.boxes[0].text.mid(QStringLiteral("打印请求格式无效！").size());
        EXPECT_TRUE(served.boxes[0].text.startsWith(QStringLiteral("打印请求格式无效！") + kJsonError))
            << served.boxes[0].text.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("column"))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("secret"))) << message.toStdString();
        EXPECT_EQ(served.log, (std::vector<std::string>{Line("Message", frame), Line("Error", message),
                                                        Line("Hint", frame)}));
    }
}

// The actions report their own failures under their own prefix; the
// request itself counts as served.
TEST_F(BrowserShellRequestFailures, FailingActionsShowTheirOwnBox) {
    startServer(RequestStyle::BrowserShell);
    const std::pair<const char*, const char*> actions[] = {
        {"preview", "调用打印预览失败！"}, {"Print", "调用打印失败！"}, {"PrintDesign", "调用打印设计失败！"}};
    for (const auto& [command, prefix] : actions) {
        SCOPED_TRACE(command);
        const QString frame = QStringLiteral(R"({"rptid":"9","command":"%1"})").arg(QLatin1String(command));
        const Served served = serve(frame);
        EXPECT_TRUE(served.replies.isEmpty());
        ASSERT_EQ(served.boxes.size(), 1u);
        const QString box = served.boxes[0].text;
        ASSERT_TRUE(box.startsWith(QString::fromUtf8(prefix))) << box.toStdString();
        const QString message = box.mid(QString::fromUtf8(prefix).size());
        EXPECT_FALSE(message.isEmpty());
        EXPECT_EQ(served.boxes[0].caption, QStringLiteral("提示信息"));
        EXPECT_EQ(served.boxes[0].icon, desktop::Icon::Information);
        EXPECT_EQ(served.log,
                  (std::vector<std::string>{Line("Message", frame),
                                            Line("Alert", QStringLiteral("收到请求rptid:9；command:") +
                                                              QLatin1String(command)),
                                            Line("Error", message)}));
    }
}

// Cookies and tokens the page passes on to the web server appear nowhere.
TEST_F(BrowserShellRequestFailures, HeaderValuesAreMaskedInLogsBoxesAndTheProtocolLog) {
    startServer(RequestStyle::BrowserShell);
    const QString frame = QStringLiteral(
        R"({"rptid":"7","command":"scan","serviceParameters":{"host":"http://127.0.0.1:1","headers":[)"
        R"({"name":"Cookie","value":"JSESSIONID=cookie-secret"},{"name":"X-Token","value":"token-secret"}]}})");
    const Served served = serve(frame);
    const QString masked = service::MaskRequestText(frame);
    EXPECT_FALSE(masked.contains(QStringLiteral("secret")));
    EXPECT_EQ(served.log, (std::vector<std::string>{Line("Message", masked),
                                                    Line("Alert", QStringLiteral("收到请求rptid:7；command:scan")),
                                                    Line("Error", QStringLiteral("请求命令无效！")),
                                                    Line("Hint", masked)}));
    ASSERT_EQ(served.boxes.size(), 1u);
    EXPECT_EQ(served.boxes[0].text, QStringLiteral("打印请求格式无效！请求命令无效！"));
    const QString protocol = protocolLog();
    EXPECT_TRUE(protocol.contains(QStringLiteral("Cookie"))) << protocol.toStdString();
    EXPECT_FALSE(protocol.contains(QStringLiteral("secret"))) << protocol.toStdString();
}

} // namespace
} // namespace jx::test
