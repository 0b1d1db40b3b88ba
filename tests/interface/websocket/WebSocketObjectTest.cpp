// The WebSocket object against a real WebSocket server peer on 127.0.0.1:
// what the page receives through OnMessage, on which thread and when, what
// Open, Close and Send answer, and the log lines.
#include "interface/websocket/WebSocketLog.h"
#include "interface/websocket/WebSocketTexts.h"
#include "platform/com/ComObject.h"
#include "platform/log/Logger.h"
#include "tests/interface/InProcessServer.h"
#include "tests/interface/websocket/PageSink.h"
#include "tests/interface/websocket/WaitUntil.h"
#include "tests/interface/websocket/WebSocketPeer.h"
#include "tests/support/LogFileEntries.h"
#include "tests/support/RecordingPresenter.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace jx;
using namespace jx::com;
using namespace jx::jxinterface;
using namespace jx::test;

namespace {

// The whole program runs in a folder of its own (the log goes to .\jxlog)
// and records the boxes shown.
class LogFolder : public ::testing::Environment {
public:
    void SetUp() override {
        dir_ = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(dir_->path());
        boxes = std::make_shared<RecordingPresenter>();
        guard_ = std::make_unique<desktop::PresenterGuard>(boxes);
    }
    void TearDown() override {
        guard_.reset();
        QDir::setCurrent(QDir::tempPath());
    }
    static inline std::shared_ptr<RecordingPresenter> boxes;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<desktop::PresenterGuard> guard_;
};
const auto* const logFolder = ::testing::AddGlobalTestEnvironment(new LogFolder);

QString LastBox() {
    const auto shown = LogFolder::boxes->shown();
    return shown.empty() ? QString() : shown.back().text;
}

// Daily files: the name carries the date.
QString TodaysLogFile() {
    return QDir::current().absoluteFilePath(
        QStringLiteral("jxlog/jxWebSocket_%1.log").arg(QDate::currentDate().toString(Qt::ISODate)));
}

QString ErrorDescription() {
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.out()) != S_OK || !info) return {};
    BSTR text = nullptr;
    info->GetDescription(&text);
    const QString description = toQString(text);
    SysFreeString(text);
    return description;
}

class WebSocketObject : public ::testing::Test {
protected:
    void SetUp() override {
        socket_ = server_.create<IJxWebSocket>(CLASS_JxWebSocket, IID_IJxWebSocket);
        ASSERT_TRUE(socket_) << LastBox().toStdString();
        sink_ = ComObject<IDispatch>::make<PageSink>();
        ASSERT_EQ(socket_.query<IConnectionPointContainer>(IID_IConnectionPointContainer)
                      ->FindConnectionPoint(DIID_JxWebSocketEvent, point_.out()),
                  S_OK);
        ASSERT_EQ(point_->Advise(static_cast<IDispatch*>(sink_.get()), &cookie_), S_OK);
    }
    void TearDown() override {
        if (point_) point_->Unadvise(cookie_);
    }

    INT open(quint16 port, const QString& host = QStringLiteral("127.0.0.1")) {
        INT result = 99;
        Bstr h(host);
        EXPECT_EQ(socket_->Open(h.get(), port, &result), S_OK);
        return result;
    }
    HRESULT send(const QString& text, INT* result = nullptr) {
        INT ignored = 0;
        Bstr t(text);
        return socket_->Send(t.get(), result ? result : &ignored);
    }
    INT close() {
        INT result = 99;
        EXPECT_EQ(socket_->Close(&result), S_OK);
        return result;
    }
    void openAndWaitForConnect(quint16 port) {
        ASSERT_EQ(open(port), 0);
        ASSERT_TRUE(WaitUntil([&] { return !sink_->events.empty(); }));
        ASSERT_EQ(sink_->texts(), QStringList{ConnectedStatusText()});
    }

    InProcessServer server_;
    ComPtr<IJxWebSocket> socket_;
    ComPtr<PageSink> sink_;
    ComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
    WebSocketPeer peer_;
};

TEST_F(WebSocketObject, OpenGivesOneConnectTextOnThePageThreadAfterItReturns) {
    EXPECT_EQ(open(peer_.port()), 0);
    // Nothing reaches the page inside Open: the page's thread has not run its events yet.
    EXPECT_TRUE(sink_->events.empty());
    ASSERT_TRUE(WaitUntil([&] { return !sink_->events.empty(); }));
    EXPECT_EQ(sink_->texts(), QStringList{QStringLiteral(R"({"message":"连接成功","action":"0"})")});
    EXPECT_EQ(sink_->events[0].thread, QThread::currentThread());
    EXPECT_EQ(sink_->events[0].id, DISPID_JxWebSocketEvent_OnMessage);
    // The handshake asks for "/" and carries no Origin.
    EXPECT_EQ(peer_.lastPath(), QStringLiteral("/"));
    EXPECT_TRUE(peer_.lastOrigin().isEmpty());

    // Open while open does nothing.
    EXPECT_EQ(open(peer_.port()), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(sink_->events.size(), 1u);
    EXPECT_EQ(peer_.connections(), 1);
}

struct FailedOpenRow {
    const char* name;
    QString host;
    int port;  // 0: a port on which nothing listens
};

class FailedOpen : public WebSocketObject, public ::testing::WithParamInterface<FailedOpenRow> {};

TEST_P(FailedOpen, FiresActionMinus2BeforeOpenReturnsAndDoesNotFail) {
    const FailedOpenRow& row = GetParam();
    EXPECT_EQ(open(row.port ? row.port : UnusedPort(), row.host), -2);
    ASSERT_EQ(sink_->events.size(), 1u);
    const QJsonObject status = QJsonDocument::fromJson(sink_->events[0].text.toUtf8()).object();
    EXPECT_EQ(status.value(QStringLiteral("action")).toString(), QStringLiteral("-2")) << sink_->events[0].text.toStdString();
    EXPECT_FALSE(status.value(QStringLiteral("message")).toString().isEmpty());
    // Nothing follows later, and the object stays closed.
    QCoreApplication::processEvents();
    EXPECT_EQ(sink_->events.size(), 1u);
    EXPECT_EQ(send(QStringLiteral("x")), E_UNEXPECTED);
    EXPECT_EQ(ErrorDescription(), QStringLiteral("没有连接到Socket服务器！"));
}

INSTANTIATE_TEST_SUITE_P(Rows, FailedOpen,
                         ::testing::Values(FailedOpenRow{"RefusedPort", QStringLiteral("127.0.0.1"), 0},
                                           FailedOpenRow{"PortOutOfRange", QStringLiteral("127.0.0.1"), 70000},
                                           FailedOpenRow{"EmptyHost", QString(), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebSocketObject, SendEchoesAndAnswersTheBytesSent) {
    openAndWaitForConnect(peer_.port());
    INT sent = 0;
    ASSERT_EQ(send(QStringLiteral("你好 \"world\""), &sent), S_OK);
    EXPECT_EQ(sent, QStringLiteral("你好 \"world\"").toUtf8().size());
    ASSERT_EQ(send(QStringLiteral("   ")), S_OK);  // blanks are sent
    ASSERT_TRUE(WaitUntil([&] { return sink_->events.size() == 3; }));
    EXPECT_EQ(sink_->texts().mid(1), (QStringList{QStringLiteral("你好 \"world\""), QStringLiteral("   ")}));
    EXPECT_EQ(peer_.received(), (QStringList{QStringLiteral("你好 \"world\""), QStringLiteral("   ")}));
}

struct FailedSendRow {
    const char* name;
    bool connected;
    QString text;
    QString description;
};

class FailedSend : public WebSocketObject, public ::testing::WithParamInterface<FailedSendRow> {};

TEST_P(FailedSend, FailsWithItsMessageAndSendsNothing) {
    const FailedSendRow& row = GetParam();
    if (row.connected) openAndWaitForConnect(peer_.port());
    EXPECT_EQ(send(row.text), E_UNEXPECTED);
    EXPECT_EQ(ErrorDescription(), row.description);
    // The object stays usable.
    if (row.connected) {
        ASSERT_EQ(send(QStringLiteral("after")), S_OK);
        ASSERT_TRUE(WaitUntil([&] { return peer_.received().size() == 1; }));
        EXPECT_EQ(peer_.received(), QStringList{QStringLiteral("after")});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FailedSend,
    ::testing::Values(FailedSendRow{"EmptyWhileOpen", true, QString(), QStringLiteral("指令不能为空！")},
                      FailedSendRow{"TextWhileClosed", false, QStringLiteral("x"), QStringLiteral("没有连接到Socket服务器！")},
                      // The activity test comes first.
                      FailedSendRow{"EmptyWhileClosed", false, QString(), QStringLiteral("没有连接到Socket服务器！")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebSocketObject, EveryMessageOfABurstReachesThePageOnceInOrder) {
    openAndWaitForConnect(peer_.port());
    ASSERT_EQ(send(QStringLiteral("burst 100")), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return sink_->events.size() >= 101; }));
    QCoreApplication::processEvents();
    QStringList expected;
    for (int i = 1; i <= 100; ++i) expected << QString::number(i);
    EXPECT_EQ(sink_->texts().mid(1), expected);
    for (const PageSink::Event& e : sink_->events) EXPECT_EQ(e.thread, QThread::currentThread());
}

TEST_F(WebSocketObject, CloseWhileOpenFiresActionOneBeforeItReturns) {
    openAndWaitForConnect(peer_.port());
    EXPECT_EQ(close(), 1);
    EXPECT_EQ(sink_->texts().mid(1), QStringList{QStringLiteral(R"({"message":"连接已断开","action":"1"})")});
    ASSERT_TRUE(WaitUntil([&] { return peer_.openConnections() == 0; }));
    EXPECT_EQ(send(QStringLiteral("x")), E_UNEXPECTED);
    EXPECT_EQ(ErrorDescription(), QStringLiteral("没有连接到Socket服务器！"));
    // No reconnection; Open again works.
    QCoreApplication::processEvents();
    EXPECT_EQ(sink_->events.size(), 2u);
    sink_->events.clear();
    openAndWaitForConnect(peer_.port());
    EXPECT_EQ(peer_.connections(), 2);
}

TEST_F(WebSocketObject, CloseWhileClosedDoesNothing) {
    EXPECT_EQ(close(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink_->events.empty());
}

TEST_F(WebSocketObject, ServerClosingGivesActionOne) {
    openAndWaitForConnect(peer_.port());
    ASSERT_EQ(send(QStringLiteral("close")), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return sink_->texts().contains(DisconnectedStatusText()); }));
    EXPECT_EQ(sink_->texts().back(), DisconnectedStatusText());
    EXPECT_EQ(send(QStringLiteral("x")), E_UNEXPECTED);
}

TEST_F(WebSocketObject, ALostConnectionReachesThePageAsStatusTextsThatParse) {
    openAndWaitForConnect(peer_.port());
    ASSERT_EQ(send(QStringLiteral("drop")), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return sink_->texts().contains(DisconnectedStatusText()); }));
    for (const QString& text : sink_->texts()) {
        QJsonParseError error;
        QJsonDocument::fromJson(text.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    }
}

TEST_F(WebSocketObject, APageHandlerThatClosesKeepsTheOrder) {
    openAndWaitForConnect(peer_.port());
    sink_->onEvent = [&](const QString& text) {
        if (text == QStringLiteral("3")) close();
    };
    ASSERT_EQ(send(QStringLiteral("burst 5")), S_OK);
    ASSERT_TRUE(WaitUntil([&] { return sink_->texts().contains(DisconnectedStatusText()); }));
    const QStringList texts = sink_->texts();
    const qsizetype closedAt = texts.indexOf(DisconnectedStatusText());
    EXPECT_EQ(texts.mid(1, 3), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // Texts received before the close still come, each once, in order.
    QStringList numbers = texts.mid(1);
    numbers.removeAll(DisconnectedStatusText());
    for (qsizetype i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], QString::number(i + 1));
    EXPECT_EQ(texts.count(DisconnectedStatusText()), 1);
    EXPECT_GE(closedAt, 4);
}

TEST_F(WebSocketObject, WithoutASinkNothingIsFiredButLinesAreLogged) {
    ASSERT_EQ(point_->Unadvise(cookie_), S_OK);
    point_.reset();
    const QString marker = QStringLiteral("no sink %1").arg(QDateTime::currentMSecsSinceEpoch());
    ASSERT_EQ(open(peer_.port()), 0);
    ASSERT_EQ(send(marker), S_OK);
    log::Logger::instance().flush();
    ASSERT_TRUE(WaitUntil([&] {
        log::Logger::instance().flush();
        for (const LogEntry& e : ReadLogEntries(TodaysLogFile()))
            if (e.text == MessageLogLine(marker)) return true;
        return false;
    }));
    EXPECT_TRUE(sink_->events.empty());
}

// {"message":...,"action":...} whatever the inserted text holds.
class StatusTextEscaping : public ::testing::TestWithParam<QString> {};

TEST_P(StatusTextEscaping, ParsesAsJsonWithTheTextIntact) {
    for (const QString& text : {ErrorStatusText(GetParam()), ExceptionStatusText(GetParam())}) {
        QJsonParseError error;
        const QJsonObject status = QJsonDocument::fromJson(text.toUtf8(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
        EXPECT_EQ(status.value(QStringLiteral("message")).toString(), GetParam());
        EXPECT_TRUE(text.startsWith(QStringLiteral(R"({"message":)")));
    }
    EXPECT_TRUE(ErrorStatusText(GetParam()).endsWith(QStringLiteral(R"(,"action":"-1"})")));
    EXPECT_TRUE(ExceptionStatusText(GetParam()).endsWith(QStringLiteral(R"(,"action":"-2"})")));
}

INSTANTIATE_TEST_SUITE_P(Texts, StatusTextEscaping,
                         ::testing::Values(QStringLiteral("plain"), QStringLiteral("say \"no\""),
                                           QStringLiteral("line one\nline two\r\n"), QStringLiteral("back\\slash\ttab"),
                                           QStringLiteral("控制\x01字符"), QString()));

TEST(WebSocketTexts, FixedTextsAreTheSystemsOwn) {
    EXPECT_EQ(ConnectedStatusText(), QStringLiteral(R"({"message":"连接成功","action":"0"})"));
    EXPECT_EQ(DisconnectedStatusText(), QStringLiteral(R"({"message":"连接已断开","action":"1"})"));
    EXPECT_EQ(ConnectLogLine(), QStringLiteral(R"(OnConnect：{"message":"已连接","action":"0"})"));
    EXPECT_EQ(DisconnectLogLine(), QStringLiteral(R"(OnDisconnect：{"message":"连接已断开","action":"1"})"));
}

TEST(WebSocketLogFile, TwoObjectsWriteOneFileEachLineOnce) {
    InProcessServer server;
    WebSocketPeer peer;
    ComPtr<IJxWebSocket> first = server.create<IJxWebSocket>(CLASS_JxWebSocket, IID_IJxWebSocket);
    ComPtr<IJxWebSocket> second = server.create<IJxWebSocket>(CLASS_JxWebSocket, IID_IJxWebSocket);
    ASSERT_TRUE(first && second);
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString refused = QStringLiteral("refused ") + stamp;
    for (const auto& [object, tag] : {std::pair{first, QStringLiteral("first ")}, std::pair{second, QStringLiteral("second ")}}) {
        INT result = 0;
        Bstr host(QStringLiteral("127.0.0.1"));
        ASSERT_EQ(object->Open(host.get(), peer.port(), &result), S_OK);
        ASSERT_EQ(result, 0);
        Bstr text(tag + stamp);
        ASSERT_EQ(object->Send(text.get(), &result), S_OK);
    }
    const QString path = TodaysLogFile();
    std::vector<LogEntry> entries;
    auto count = [&](const QString& text) {
        return std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.text == text; });
    };
    // The echoes come back after the peer has the texts: close only once both objects logged theirs.
    auto readLog = [&] {
        log::Logger::instance().flush();
        entries = ReadLogEntries(path);
    };
    EXPECT_TRUE(WaitUntil([&] {
        readLog();
        return count(MessageLogLine(QStringLiteral("first ") + stamp)) > 0 &&
               count(MessageLogLine(QStringLiteral("second ") + stamp)) > 0;
    }));
    for (const auto& object : {first, second}) {
        INT result = 0;
        ASSERT_EQ(object->Close(&result), S_OK);
    }
    readLog();

    EXPECT_EQ(WebSocketLogPath(), QDir::current().absoluteFilePath(QStringLiteral("jxlog/jxWebSocket.log")));
    ASSERT_FALSE(entries.empty()) << path.toStdString();
    // Each object's echo once, under the level Warning.
    EXPECT_EQ(count(MessageLogLine(QStringLiteral("first ") + stamp)), 1);
    EXPECT_EQ(count(MessageLogLine(QStringLiteral("second ") + stamp)), 1);
    for (const LogEntry& e : entries) EXPECT_EQ(e.level, log::levelName(log::Level::Warning));
    EXPECT_GE(count(ConnectLogLine()), 2);
    EXPECT_GE(count(DisconnectLogLine()), 2);
}

} // namespace
