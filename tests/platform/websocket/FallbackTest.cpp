// The Flash policy reply, the server-sent-events fallback and the files the
// server serves over plain HTTP.
#include "RawPeer.h"
#include "ServerFixture.h"

#include <QFile>
#include <QTest>

namespace jx::websocket::test {
namespace {

struct HttpAnswer {
    QByteArray head;
    QByteArray body;
    int status() const { return head.mid(9, 3).toInt(); }
};

// Sends a whole request and reads the answer until the server closes.
HttpAnswer exchange(quint16 port, const QByteArray& request) {
    RawPeer peer(port);
    peer.send(request);
    HttpAnswer answer;
    answer.head = peer.takeHead();
    EXPECT_TRUE(peer.waitForDisconnect()) << request.constData();
    answer.body = peer.received();
    return answer;
}

QByteArray post(const QString& id, const QByteArray& body) {
    return "POST /send?id=" + id.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: text/plain;charset=UTF-8\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

class WebSocketFallbackTest : public ServerFixture {
protected:
    // Opens an event stream and reads its start; returns the connection id it announces.
    QString openStream(RawPeer& peer, const QByteArray& request) {
        peer.send(request);
        streamHead = peer.takeHead();
        EXPECT_TRUE(peer.waitForText("event: connection\ndata: "));
        EXPECT_TRUE(peer.waitFor([](const QByteArray& data) {
            return data.indexOf("\n\n", data.indexOf("event: connection")) >= 0;
        }));
        const QByteArray start = peer.take(peer.received().indexOf("\n\n", peer.received().indexOf("event: connection")) + 2);
        streamStart = start;
        return QString::fromUtf8(start.mid(start.indexOf("data: ") + 6).trimmed());
    }

    QByteArray streamHead;
    QByteArray streamStart;
};

TEST_F(WebSocketFallbackTest, FlashPolicyOnEveryPortAlsoWhenTheRequestComesInPieces) {
    server->setBindings({Binding{0}, Binding{0}});
    startServer();
    const QByteArray expected = "<?xml version=\"1.0\"?>\n<cross-domain-policy>\n"
                                "<allow-access-from domain=\"*\" to-ports=\"*\"/>\n</cross-domain-policy>\n";
    for (const quint16 port : server->listeningPorts()) {
        for (const QList<QByteArray>& pieces : {QList<QByteArray>{QByteArray("<policy-file-request/>\0", 23)},
                                                QList<QByteArray>{"<policy-", QByteArray("file-request/>\0", 15)}}) {
            RawPeer peer(port);
            for (const auto& piece : pieces) {
                peer.send(piece);
                QTest::qWait(20);
            }
            ASSERT_TRUE(peer.waitForDisconnect()) << port;
            EXPECT_EQ(peer.received(), expected + '\0') << port;
        }
    }
    EXPECT_TRUE(eventsOf("connect").empty());
}

TEST_F(WebSocketFallbackTest, UnknownBinaryGreetingIsClosedWithoutReply) {
    const quint16 port = startServer();
    RawPeer peer(port);
    peer.send("<hello/>");
    ASSERT_TRUE(peer.waitForDisconnect());
    EXPECT_TRUE(peer.received().isEmpty());
}

TEST_F(WebSocketFallbackTest, EventStreamCarriesRetryIdAndRepliesToPostedMessages) {
    const quint16 port = startServer();
    const QByteArray requests[] = {
        "GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
        "GET /print HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\nCookie: JSESSIONID=secret\r\n\r\n",
    };
    for (const QByteArray& request : requests) {
        events.clear();
        RawPeer stream(port);
        const QString id = openStream(stream, request);
        EXPECT_TRUE(streamHead.startsWith("HTTP/1.1 200 OK\r\n")) << streamHead.constData();
        EXPECT_TRUE(streamHead.contains("Content-Type: text/event-stream"));
        EXPECT_FALSE(streamHead.contains("Access-Control-Allow-Origin"));  // no page named its origin
        EXPECT_TRUE(streamStart.startsWith("retry: 3000\n\n")) << streamStart.constData();

        ASSERT_EQ(eventsOf("connect").size(), 1u);
        EXPECT_EQ(eventsOf("connect").front().connectionId, id);
        EXPECT_EQ(eventsOf("connect").front().protocol, Connection::Protocol::ServerSentEvents);

        const HttpAnswer answer = exchange(port, post(id, QStringLiteral("第一行\r\n第二行").toUtf8()));
        EXPECT_EQ(answer.status(), 204) << answer.head.constData();
        ASSERT_TRUE(waitForEvents("message", 1));
        EXPECT_EQ(eventsOf("message").front().connectionId, id);
        EXPECT_EQ(eventsOf("message").front().text, QStringLiteral("第一行\r\n第二行"));
        const QByteArray reply = QStringLiteral("data: echo:第一行\ndata: 第二行\n\n").toUtf8();
        ASSERT_TRUE(stream.waitForText(reply));

        stream.close();
        ASSERT_TRUE(waitForEvents("disconnect", 1));
        EXPECT_TRUE(eventsOf("exception").empty());
    }
    EXPECT_FALSE(logText().contains(QStringLiteral("secret")));
}

TEST_F(WebSocketFallbackTest, PostsAreCheckedBeforeTheyBecomeMessages) {
    const quint16 port = startServer();
    RawPeer stream(port);
    const QString id = openStream(stream, "GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const struct {
        QByteArray request;
        int status;
    } cases[] = {
        {post(QStringLiteral("no-such-connection"), "x"), 404},
        {post(QString(), "x"), 404},
        {"POST /send?id=" + id.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nx", 411},
        {"POST /send?id=" + id.toUtf8() + " HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nx\r\n0\r\n\r\n", 411},
        {"POST /send?id=" + id.toUtf8() + " HTTP/1.1\r\nContent-Length: -4\r\n\r\n", 400},
        {"POST /send?id=" + id.toUtf8() + " HTTP/1.1\r\nContent-Length: 999999999999\r\n\r\n", 413},
        {"POST /other HTTP/1.1\r\nContent-Length: 1\r\n\r\nx", 405},
    };
    for (const auto& c : cases) EXPECT_EQ(exchange(port, c.request).status(), c.status) << c.request.constData();
    QTest::qWait(50);
    EXPECT_TRUE(eventsOf("message").empty());

    // A body that arrives after its head still makes one message.
    RawPeer slow(port);
    const QByteArray whole = post(id, QStringLiteral("慢慢来").toUtf8());
    slow.send(whole.left(whole.size() - 4));
    QTest::qWait(50);
    slow.send(whole.right(4));
    ASSERT_TRUE(waitForEvents("message", 1));
    EXPECT_EQ(eventsOf("message").front().text, QStringLiteral("慢慢来"));
}

TEST_F(WebSocketFallbackTest, IdleStreamGetsKeepAliveComments) {
    server->settings().heartbeatIntervalMs = 60;
    const quint16 port = startServer();
    RawPeer stream(port);
    openStream(stream, "GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(stream.waitFor([](const QByteArray& data) { return data.count(": ping\n\n") >= 2; }));
}

TEST_F(WebSocketFallbackTest, ServesItsOwnFilesAsSet) {
    QFile script(QStringLiteral(":/jx/websocket/jxwebsocket.js"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QByteArray scriptText = script.readAll();
    ASSERT_TRUE(scriptText.contains("JxWebSocket"));

    const struct {
        bool javascript, html;
        QByteArray request;
        int status;
        QByteArray contentType, bodyPart;
    } cases[] = {
        {true, true, "GET /jxwebsocket.js HTTP/1.1\r\n\r\n", 200, "application/javascript", scriptText},
        {true, true, "GET /jxwebsocket.html HTTP/1.1\r\n\r\n", 200, "text/html", "src=\"/jxwebsocket.js\""},
        {true, true, "GET /?x=1 HTTP/1.1\r\n\r\n", 200, "text/html", "new JxWebSocket()"},
        {false, true, "GET /jxwebsocket.js HTTP/1.1\r\n\r\n", 404, "text/plain", "Not Found"},
        {true, false, "GET / HTTP/1.1\r\n\r\n", 404, "text/plain", "Not Found"},
        {true, true, "GET /etc/passwd HTTP/1.1\r\n\r\n", 404, "text/plain", "Not Found"},
        {true, true, "GET /../jxwebsocket.js HTTP/1.1\r\n\r\n", 404, "text/plain", "Not Found"},
        {true, true, "DELETE / HTTP/1.1\r\n\r\n", 405, "text/plain", "Method Not Allowed"},
        {true, true, "OPTIONS /send HTTP/1.1\r\nOrigin: http://127.0.0.1:8080\r\n\r\n", 204, "", ""},
        {true, true, "not http at all\r\n\r\n", 400, "text/plain", "Bad Request"},
    };
    for (const auto& c : cases) {
        server->settings().javascriptFiles = c.javascript;
        server->settings().htmlFiles = c.html;
        const quint16 port = startServer();
        const HttpAnswer answer = exchange(port, c.request);
        EXPECT_EQ(answer.status(), c.status) << c.request.constData();
        if (!c.contentType.isEmpty()) {
            EXPECT_TRUE(answer.head.contains("Content-Type: " + c.contentType)) << c.request.constData();
        }
        EXPECT_TRUE(answer.body.contains(c.bodyPart)) << c.request.constData();
        if (c.status == 204) {
            EXPECT_TRUE(answer.head.contains("Access-Control-Allow-Origin: http://127.0.0.1:8080\r\n"));
        }
    }
}

TEST_F(WebSocketFallbackTest, EndlessHeadIsRefused) {
    server->settings().maxHeaderBytes = 1024;
    const quint16 port = startServer();
    RawPeer peer(port);
    peer.send("GET / HTTP/1.1\r\nX-Filler: " + QByteArray(4096, 'a'));
    const QByteArray head = peer.takeHead();
    EXPECT_TRUE(head.startsWith("HTTP/1.1 431")) << head.constData();
    EXPECT_TRUE(peer.waitForDisconnect());
}

TEST_F(WebSocketFallbackTest, SilentPeerIsDroppedAfterTheHandshakeTime) {
    server->settings().handshakeTimeoutMs = 100;
    const quint16 port = startServer();
    RawPeer peer(port);
    peer.send("GET / HTTP/1.1\r\n");
    EXPECT_TRUE(peer.waitForDisconnect(3000));
}

} // namespace
} // namespace jx::websocket::test
