// The built-in script client, fetched from the server and run by Node as a
// page would run it: over WebSocket, over server-sent events where the page
// has no WebSocket, and falling back when the WebSocket cannot be opened.
#include "ServerFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace jx::websocket::test {
namespace {

struct Case {
    const char* mode;
    const char* transport;
    Connection::Protocol protocol;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.mode; }

// Node's flags that give it a WebSocket, or nullopt when this Node has none.
std::optional<QStringList> nodeWebSocketFlags(const QString& node) {
    for (const QStringList& flags : {QStringList{}, QStringList{QStringLiteral("--experimental-websocket")}}) {
        QProcess probe;
        probe.start(node, flags + QStringList{QStringLiteral("-e"),
                                              QStringLiteral("process.exit(typeof WebSocket === 'function' ? 0 : 1)")});
        if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return flags;
    }
    return std::nullopt;
}

class WebSocketScriptClientTest : public ServerFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(WebSocketScriptClientTest, SendsAndReceivesInOrder) {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) GTEST_SKIP() << "Node is not installed";
    QStringList flags;
    if (QLatin1String(GetParam().mode) == QLatin1String("websocket")) {
        const auto found = nodeWebSocketFlags(node);
        if (!found) GTEST_SKIP() << "this Node has no WebSocket";
        flags = *found;
    }

    const quint16 port = startServer();
    QProcess page;
    page.start(node, flags + QStringList{QStringLiteral(JX_WEBSOCKET_TEST_DIR "/script_client_driver.js"),
                                         QString::number(port), QString::fromLatin1(GetParam().mode)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.state() == QProcess::NotRunning; }, 20000));
    const QByteArray output = page.readAllStandardOutput();
    ASSERT_EQ(page.exitCode(), 0) << output.constData() << page.readAllStandardError().constData();

    const QJsonObject outcome = QJsonDocument::fromJson(output.trimmed().split('\n').last()).object();
    EXPECT_EQ(outcome.value("transport").toString(), QString::fromLatin1(GetParam().transport));
    EXPECT_EQ(outcome.value("replies").toArray(),
              QJsonArray({QStringLiteral("echo:第一"), QStringLiteral("echo:second\nline")}));
    EXPECT_TRUE(outcome.value("closed").toBool());
    if (GetParam().protocol == Connection::Protocol::ServerSentEvents) {
        EXPECT_EQ(outcome.value("retry").toInt(), 3000);
    }

    ASSERT_EQ(messageTexts(), (std::vector<QString>{QStringLiteral("第一"), QStringLiteral("second\nline")}));
    for (const auto& message : eventsOf("message")) EXPECT_EQ(message.protocol, GetParam().protocol);
    ASSERT_TRUE(waitForEvents("disconnect", 1));
}

INSTANTIATE_TEST_SUITE_P(WebSocket, WebSocketScriptClientTest,
                         ::testing::Values(Case{"websocket", "websocket", Connection::Protocol::WebSocket},
                                           Case{"eventsource", "eventsource", Connection::Protocol::ServerSentEvents},
                                           Case{"fallback", "eventsource", Connection::Protocol::ServerSentEvents}),
                         [](const auto& info) { return std::string(info.param.mode); });

} // namespace
} // namespace jx::websocket::test
