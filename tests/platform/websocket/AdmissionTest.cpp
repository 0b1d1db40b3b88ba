// Who gets in: pages of this workstation, listed origins and clients that
// name no origin; requests that name this workstation as their Host; and no
// more connections than the cap.
#include "RawPeer.h"
#include "ServerFixture.h"

#include <QRegularExpression>
#include <QTest>
#include <QWebSocket>

namespace jx::websocket::test {
namespace {

enum class Kind { Rfc6455, Hixie76, EventStream, Post };

const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::Rfc6455: return "rfc6455";
    case Kind::Hixie76: return "hixie76";
    case Kind::EventStream: return "events";
    case Kind::Post: return "post";
    }
    return "";
}

// A request of that kind with the given Host and Origin lines (none when empty).
QByteArray request(Kind kind, const QByteArray& host, const QByteArray& origin) {
    QByteArray headers;
    if (!host.isEmpty()) headers += "Host: " + host + "\r\n";
    if (!origin.isEmpty()) headers += "Origin: " + origin + "\r\n";
    switch (kind) {
    case Kind::Rfc6455:
        return "GET /print HTTP/1.1\r\n" + headers +
               "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " +
               QByteArray("jx-test-key-0001").toBase64() + "\r\nSec-WebSocket-Version: 13\r\n\r\n";
    case Kind::Hixie76:
        return "GET /print HTTP/1.1\r\n" + headers +
               "Upgrade: WebSocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key1: 1 2\r\nSec-WebSocket-Key2: 3 4\r\n\r\n"
               "12345678";
    case Kind::EventStream: return "GET /events HTTP/1.1\r\n" + headers + "\r\n";
    case Kind::Post: return "POST /send?id=unknown HTTP/1.1\r\n" + headers + "Content-Length: 2\r\n\r\nhi";
    }
    return {};
}

// The status a peer gets when it is let in.
int admittedStatus(Kind kind) {
    switch (kind) {
    case Kind::Rfc6455:
    case Kind::Hixie76: return 101;
    case Kind::EventStream: return 200;
    case Kind::Post: return 404;  // let in; no stream has that id
    }
    return 0;
}

struct Admission {
    const char* name;
    QByteArray host;    // empty: no Host line
    QByteArray origin;  // empty: no Origin line
    QStringList allowed;
    bool admitted;
    QString warningNames;  // what the Warning line names when refused
};

void PrintTo(const Admission& c, std::ostream* os) { *os << c.name; }

class WebSocketAdmissionTest : public ServerFixture,
                               public ::testing::WithParamInterface<std::tuple<Admission, Kind>> {};

TEST_P(WebSocketAdmissionTest, RefusedPagesGet403AndAWarningNamingThem) {
    const auto& [c, kind] = GetParam();
    server->settings().allowedOrigins = c.allowed;
    const quint16 port = startServer();
    const QByteArray host = c.host == "self" ? "127.0.0.1:" + QByteArray::number(port) : c.host;
    RawPeer peer(port);
    peer.send(request(kind, host, c.origin));
    const QByteArray head = peer.takeHead();
    const int status = head.mid(9, 3).toInt();

    if (c.admitted) {
        EXPECT_EQ(status, admittedStatus(kind)) << head.constData();
        EXPECT_TRUE(warnings().empty());
        // The page's own origin is named back, never "*".
        if (kind == Kind::EventStream || kind == Kind::Post) {
            EXPECT_FALSE(head.contains("Access-Control-Allow-Origin: *")) << head.constData();
            if (!c.origin.isEmpty())
                EXPECT_TRUE(head.contains("Access-Control-Allow-Origin: " + c.origin + "\r\n")) << head.constData();
        }
        if (kind != Kind::Post) {
            ASSERT_TRUE(waitForEvents("connect", 1));
        }
    } else {
        EXPECT_EQ(status, 403) << head.constData();
        EXPECT_FALSE(head.contains("Access-Control-Allow-Origin")) << head.constData();
        EXPECT_TRUE(peer.waitForDisconnect());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !warnings().empty(); }, 5000));
        EXPECT_TRUE(warnings().front().contains(c.warningNames)) << warnings().front().toStdString();
        EXPECT_TRUE(eventsOf("connect").empty());
        EXPECT_TRUE(logText().contains(c.warningNames));
    }
}

const QString kApp = QStringLiteral("https://erp.example.com:8443/jx/index.jsp");

INSTANTIATE_TEST_SUITE_P(
    Pages, WebSocketAdmissionTest,
    ::testing::Combine(
        ::testing::Values(
            Admission{"no_origin", "self", "", {}, true, ""},
            Admission{"loopback_origin", "self", "http://127.0.0.1:8080", {}, true, ""},
            Admission{"localhost_origin", "localhost:8881", "http://localhost:3000", {}, true, ""},
            Admission{"server_address_origin", "self", "https://erp.example.com:8443", {kApp}, true, ""},
            Admission{"any_origin_allowed", "self", "http://elsewhere.example", {QStringLiteral("*")}, true, ""},
            Admission{"no_host", "", "", {}, true, ""},
            Admission{"foreign_origin", "self", "http://evil.example", {kApp}, false, "http://evil.example"},
            Admission{"other_port_of_the_server", "self", "https://erp.example.com", {kApp}, false,
                      "https://erp.example.com"},
            Admission{"null_origin", "self", "null", {}, false, "origin null"},
            Admission{"rebinding_host", "evil.example:8881", "http://evil.example:8881", {QStringLiteral("*")}, false,
                      "Host evil.example:8881"},
            Admission{"localhost_lookalike_host", "localhost.evil.example", "", {}, false,
                      "Host localhost.evil.example"}),
        ::testing::Values(Kind::Rfc6455, Kind::Hixie76, Kind::EventStream, Kind::Post)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + nameOf(std::get<1>(info.param));
    });

class WebSocketAdmissionCapTest : public ServerFixture {};

TEST_F(WebSocketAdmissionCapTest, HandshakesBeyondTheConnectionCapGet503UntilOneCloses) {
    server->settings().maxConnections = 2;
    const quint16 port = startServer();
    const QUrl url(QStringLiteral("ws://127.0.0.1:%1/").arg(port));
    QWebSocket first, second;
    first.open(url);
    second.open(url);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->connectionCount() == 2; }, 5000));

    for (const Kind kind : {Kind::Rfc6455, Kind::Hixie76, Kind::EventStream}) {
        RawPeer third(port);
        third.send(request(kind, "127.0.0.1", ""));
        const QByteArray head = third.takeHead();
        EXPECT_TRUE(head.startsWith("HTTP/1.1 503")) << nameOf(kind) << ": " << head.constData();
        EXPECT_TRUE(third.waitForDisconnect());
    }
    // One warning, the other two refusals summed up (at the interval's end at the latest).
    ASSERT_TRUE(QTest::qWaitFor([&] { return !warnings().empty(); }, 5000));
    EXPECT_TRUE(warnings().front().contains(QStringLiteral("connection limit of 2"))) << warnings().front().toStdString();
    EXPECT_EQ(eventsOf("connect").size(), 2u);

    first.close();
    ASSERT_TRUE(waitForEvents("disconnect", 1));
    auto again = rfc6455::handshaken(port);
    ASSERT_TRUE(waitForEvents("connect", 3));
    EXPECT_TRUE(again->isConnected());
}

// The refusals a warning stands for: 1 for a refusal of its own, N for "N more refusals".
int refusalsCounted(const std::vector<QString>& lines, const QString& naming) {
    static const QRegularExpression summary(QStringLiteral("^websocket: (\\d+) more refusals of this kind"));
    int count = 0;
    for (const QString& line : lines) {
        if (!line.contains(naming)) continue;
        const auto match = summary.match(line);
        count += match.hasMatch() ? match.captured(1).toInt() : 1;
    }
    return count;
}

// A page of http://evil.example knocking `times` times, refused each time.
void refuseForeignPage(quint16 port, Kind kind, int times) {
    for (int i = 0; i < times; ++i) {
        RawPeer peer(port);
        peer.send(request(kind, "127.0.0.1", "http://evil.example"));
        EXPECT_TRUE(peer.takeHead().startsWith("HTTP/1.1 403"));
    }
}

// A page refused again and again (a hostile page in a loop) cannot flood the
// service log: each kind of refusal is warned about once, the rest summed up
// once per interval; the protocol log keeps every one.
TEST_F(WebSocketAdmissionCapTest, RepeatedRefusalsAreWarnedOnceThenSummedUp) {
    server->settings().refusalSummaryIntervalMs = 60 * 60 * 1000;  // summed up at the stop here
    const quint16 port = startServer();
    constexpr int kRefusals = 20;
    refuseForeignPage(port, Kind::Rfc6455, kRefusals);
    RawPeer rebinding(port);  // another kind has a first line of its own
    rebinding.send(request(Kind::Post, "evil.example", ""));
    EXPECT_TRUE(rebinding.takeHead().startsWith("HTTP/1.1 403"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return warnings().size() == 2; }, 5000));
    EXPECT_TRUE(warnings()[0].contains(QStringLiteral("origin http://evil.example"))) << warnings()[0].toStdString();
    EXPECT_TRUE(warnings()[1].contains(QStringLiteral("Host evil.example"))) << warnings()[1].toStdString();
    EXPECT_EQ(logText().count(QStringLiteral("refused a page of origin http://evil.example")), kRefusals);

    server->stop();
    const auto lines = warnings();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("websocket: %1 more refusals of this kind").arg(kRefusals - 1)))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("origin http://evil.example"))) << lines[2].toStdString();
}

// While refusals go on, their summary comes by itself once the interval has passed.
TEST_F(WebSocketAdmissionCapTest, RefusalSummaryFollowsAtTheIntervalsEnd) {
    server->settings().refusalSummaryIntervalMs = 300;
    const quint16 port = startServer();
    constexpr int kRefusals = 20;
    refuseForeignPage(port, Kind::EventStream, kRefusals);
    const QString naming = QStringLiteral("origin http://evil.example");
    EXPECT_TRUE(QTest::qWaitFor([&] { return refusalsCounted(warnings(), naming) == kRefusals; }, 30000))
        << refusalsCounted(warnings(), naming);
    EXPECT_TRUE(server->isActive());
}

// The Flash policy request carries no Host and is answered as before.
TEST_F(WebSocketAdmissionCapTest, FlashPolicyNeedsNoHost) {
    const quint16 port = startServer();
    RawPeer peer(port);
    peer.send(QByteArray("<policy-file-request/>\0", 23));
    EXPECT_TRUE(peer.waitForText("<cross-domain-policy>"));
    EXPECT_TRUE(warnings().empty());
}

} // namespace
} // namespace jx::websocket::test
