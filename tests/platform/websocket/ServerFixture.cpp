#include "ServerFixture.h"

#include "platform/log/Logger.h"
#include "tests/support/LogFileEntries.h"

#include <QFile>
#include <QTest>

namespace jx::websocket::test {

namespace {
// The process log of this test program, in a folder of its own.
const QString& processLogFile() {
    static QTemporaryDir folder;
    static const QString file = [] {
        const QString name = folder.filePath(QStringLiteral("process.log"));
        jx::log::Logger::instance().addFileWriter({name, true, false, 0});
        return name;
    }();
    return file;
}

std::vector<jx::test::LogEntry> processLogEntries() {
    jx::log::Logger::instance().flush();
    return jx::test::ReadLogEntries(processLogFile());
}
} // namespace

void ServerFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    logEntriesBefore_ = processLogEntries().size();
    server = std::make_unique<WebSocketServer>();
    server->settings().logFileName = dir.filePath(QStringLiteral("jxlog/websocket.log"));
    server->setBindings({Binding{0}});
    auto record = [this](const QString& kind, Connection* connection, const QString& text) {
        Event event{kind, {}, Connection::Protocol::WebSocket, text};
        if (connection) {
            event.connectionId = connection->Guid();
            event.protocol = connection->protocol();
        }
        events.push_back(event);
    };
    server->OnConnect = [record](Connection& c) { record(QStringLiteral("connect"), &c, {}); };
    server->OnDisconnect = [record](Connection& c) { record(QStringLiteral("disconnect"), &c, {}); };
    server->OnStartup = [record] { record(QStringLiteral("startup"), nullptr, {}); };
    server->OnShutdown = [record] { record(QStringLiteral("shutdown"), nullptr, {}); };
    server->OnException = [record](Connection* c, const QString& error) { record(QStringLiteral("exception"), c, error); };
    echoMessages();
}

void ServerFixture::TearDown() { server.reset(); }

void ServerFixture::echoMessages() {
    server->OnMessage = [this](Connection& connection, const QString& text) {
        events.push_back({QStringLiteral("message"), connection.Guid(), connection.protocol(), text});
        connection.WriteData(QStringLiteral("echo:") + text);
    };
}

quint16 ServerFixture::startServer() {
    server->start();
    return server->listeningPorts().value(0);
}

std::vector<Event> ServerFixture::eventsOf(const QString& kind) const {
    std::vector<Event> found;
    for (const auto& event : events)
        if (event.kind == kind) found.push_back(event);
    return found;
}

std::vector<QString> ServerFixture::messageTexts() const {
    std::vector<QString> texts;
    for (const auto& event : eventsOf(QStringLiteral("message"))) texts.push_back(event.text);
    return texts;
}

bool ServerFixture::waitForEvents(const QString& kind, std::size_t count, int timeoutMs) const {
    return QTest::qWaitFor([&] { return eventsOf(kind).size() >= count; }, timeoutMs);
}

QString ServerFixture::logText() {
    server->flushLog();
    QFile file(server->settings().logFileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace jx::websocket::test

namespace jx::websocket::test {

std::vector<QString> ServerFixture::warnings() const {
    const auto entries = processLogEntries();
    std::vector<QString> found;
    for (std::size_t i = logEntriesBefore_; i < entries.size(); ++i)
        if (entries[i].level == jx::log::levelName(jx::log::Level::Warning)) found.push_back(entries[i].text);
    return found;
}

} // namespace jx::websocket::test
