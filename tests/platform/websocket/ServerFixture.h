#pragma once
// A server on a free port of 127.0.0.1 with its protocol log in a temporary
// folder, recording every event it reports.
#include "platform/websocket/WebSocketServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace jx::websocket::test {

struct Event {
    QString kind;  // connect, disconnect, message, startup, shutdown, exception
    QString connectionId;
    Connection::Protocol protocol = Connection::Protocol::WebSocket;
    QString text;
};

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts on one free port and returns it.
    quint16 startServer();
    // Replies "echo:" + text to every message (the default handler).
    void echoMessages();

    std::vector<Event> eventsOf(const QString& kind) const;
    std::vector<QString> messageTexts() const;
    bool waitForEvents(const QString& kind, std::size_t count, int timeoutMs = 5000) const;
    QString logText();
    // Warning lines posted to the process log since the test began.
    std::vector<QString> warnings() const;

    QTemporaryDir dir;
    std::unique_ptr<WebSocketServer> server;
    std::vector<Event> events;

private:
    std::size_t logEntriesBefore_ = 0;
};

} // namespace jx::websocket::test
