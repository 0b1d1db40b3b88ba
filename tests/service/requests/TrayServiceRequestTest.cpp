// Requests to the tray service window's server: the echo box, the probe
// word, the counter line and the extra replies.
#include "RequestServerFixture.h"

#include "service/requests/RequestMasking.h"

#include <QCoreApplication>
#include <QTest>
#include <optional>

namespace jx::test {
namespace {

using service::RequestStyle;
using Log = std::vector<std::pair<const char*, QString>>;

struct Case {
    const char* name;
    QString frame;
    bool echoed;
    QStringList replies;
    Log log;                      // after the Message line of the frame
    std::optional<QString> box;   // text after "打印请求格式无效！"
    int counted;                  // the counter afterwards
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

Case failing(const char* name, const QString& frame, const QString& message) {
    return {name,
            frame,
            true,
            {QStringLiteral("你错了")},
            {{"Alert", QStringLiteral("收到请求1")}, {"Error", message}, {"Hint", frame}},
            message,
            1};
}

std::vector<Case> cases() {
    return {
        {"EmptyFrameIsOnlyLogged", QString(), false, {}, {}, std::nullopt, 0},
        {"PlainHeartbeat", QStringLiteral("heartbeat"), true, {}, {{"Hint", QStringLiteral("heartbeat")}},
         std::nullopt, 0},
        {"PlainHeartbeatMixedCase", QStringLiteral("HeartBeat"), true, {}, {{"Hint", QStringLiteral("heartbeat")}},
         std::nullopt, 0},
        {"ProbeWord", QStringLiteral("ABCdefg"), true, {QStringLiteral("你成功了")}, {}, std::nullopt, 0},
        {"HeartbeatCommandIsAnsweredTwice", QStringLiteral(R"({"rptid":"1","command":"HeartBeat"})"), true,
         {QStringLiteral("收到心跳"), QStringLiteral("收到")},
         {{"Alert", QStringLiteral("收到请求1")}, {"Hint", QStringLiteral("心跳")}}, std::nullopt, 1},
        failing("RptidMissing", QStringLiteral(R"({"command":"print"})"), QStringLiteral("未传递 rptid 参数")),
        failing("CommandEmpty", QStringLiteral(R"({"rptid":"1","command":null})"),
                QStringLiteral("未传递有效的 command 参数")),
        failing("UnknownCommand", QStringLiteral(R"({"rptid":"1","command":"bogus"})"),
                QStringLiteral("请求命令无效！")),
    };
}

class TrayServiceRequests : public RequestServerFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(TrayServiceRequests, AnsweredLoggedAndShownAsTabled) {
    const Case& c = GetParam();
    startServer(RequestStyle::TrayService);
    const Served served = serve(c.frame);

    EXPECT_EQ(served.replies, c.replies);
    std::vector<std::string> expected{Line("Message", c.frame)};
    for (const auto& [level, text] : c.log) expected.push_back(Line(level, text));
    EXPECT_EQ(served.log, expected);
    EXPECT_EQ(requests->iiii(), c.counted);

    std::size_t next = 0;
    if (c.echoed) {
        ASSERT_GE(served.boxes.size(), 1u);
        EXPECT_EQ(served.boxes[0].text, c.frame);
        EXPECT_EQ(served.boxes[0].caption, QCoreApplication::applicationName());
        EXPECT_EQ(served.boxes[0].icon, desktop::Icon::None);
        EXPECT_EQ(served.boxes[0].buttons, desktop::Buttons::Ok);
        next = 1;
    }
    if (!c.box) {
        EXPECT_EQ(served.boxes.size(), next);
        return;
    }
    ASSERT_EQ(served.boxes.size(), next + 1);
    EXPECT_EQ(served.boxes[next].text, QStringLiteral("打印请求格式无效！") + *c.box);
    EXPECT_EQ(served.boxes[next].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(served.boxes[next].icon, desktop::Icon::Information);
}

INSTANTIATE_TEST_SUITE_P(Frames, TrayServiceRequests, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class TrayServiceRequestDetails : public RequestServerFixture {};

TEST_F(TrayServiceRequestDetails, EachRequestIsCountedBeforeItIsRead) {
    startServer(RequestStyle::TrayService);
    EXPECT_EQ(serve(QStringLiteral("not json")).replies, QStringList{QStringLiteral("你错了")});
    const Served second = serve(QStringLiteral(R"({"rptid":"2","command":"heartbeat"})"));
    EXPECT_EQ(second.log.at(1), Line("Alert", QStringLiteral("收到请求2")));
    EXPECT_EQ(requests->iiii(), 2);
}

// A failing action is reported under its own prefix and "收到" still follows.
TEST_F(TrayServiceRequestDetails, FailingActionIsStillAnsweredReceived) {
    startServer(RequestStyle::TrayService);
    const QString frame = QStringLiteral(R"({"rptid":"9","command":"print"})");
    const Served served = serve(frame);
    EXPECT_EQ(served.replies, QStringList{QStringLiteral("收到")});
    ASSERT_EQ(served.boxes.size(), 2u);
    EXPECT_TRUE(served.boxes[1].text.startsWith(QStringLiteral("调用打印失败！"))) << served.boxes[1].text.toStdString();
    ASSERT_EQ(served.log.size(), 3u);
    EXPECT_EQ(served.log[2], Line("Error", served.boxes[1].text.mid(QStringLiteral("调用打印失败！").size())));
}

TEST_F(TrayServiceRequestDetails, NewConnectionsAreLoggedAndNoServerEventLinesAppear) {
    const LogCapture capture;
    startServer(RequestStyle::TrayService);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !capture.lines().empty(); }, 5000));
    EXPECT_EQ(capture.lines(), std::vector<std::string>{Line("Hint", QStringLiteral("connect"))});
    requests->Stop();
    EXPECT_EQ(capture.lines(), std::vector<std::string>{Line("Hint", QStringLiteral("connect"))});
}

TEST_F(TrayServiceRequestDetails, EchoBoxAndLinesShowHeadersMasked) {
    startServer(RequestStyle::TrayService);
    const QString frame =
        QStringLiteral(R"({"rptid":"1","command":"bogus","serviceParameters":{"headers":[{"name":"Authorization","value":"Bearer tok-secret"}]}})");
    const Served served = serve(frame);
    ASSERT_EQ(served.boxes.size(), 2u);
    for (const auto& box : served.boxes) EXPECT_FALSE(box.text.contains(QStringLiteral("secret")));
    for (const auto& line : served.log) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    EXPECT_EQ(served.boxes[0].text, service::MaskRequestText(frame));
    EXPECT_EQ(served.replies, QStringList{QStringLiteral("你错了")});
}

} // namespace
} // namespace jx::test
