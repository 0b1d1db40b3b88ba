// Measures the server layer against a bare Qt WebSockets server in the same
// run: heartbeats per second on one connection (goal: at least 0.7 of the
// bare server), and 1,000 connections opened at once without an error.
#include "HeartbeatRun.h"
#include "ManyConnectionsRun.h"

#include "platform/websocket/WebSocketServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace jx::websocket;

namespace {

const QString kReply = QStringLiteral("收到心跳");

// The baseline: Qt's server answering every text at once.
class BareServer {
public:
    BareServer() : server_(QStringLiteral("bare"), QWebSocketServer::NonSecureMode) {
        server_.setMaxPendingConnections(1 << 16);
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(&server_);
                QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                                 [socket](const QString&) { socket->sendTextMessage(kReply); });
                QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }

private:
    QWebSocketServer server_;
};

// The layer under test, as the print service runs it (protocol log on).
class LayerServer {
public:
    LayerServer(const QString& logFile, bool log) {
        server_.settings().logEnabled = log;
        server_.settings().logFileName = logFile;
        server_.setBindings({Binding{0}});
        server_.OnMessage = [](Connection& connection, const QString&) { connection.WriteData(kReply); };
        server_.OnException = [this](Connection*, const QString&) { ++exceptions; };
        server_.start();
    }
    quint16 port() const { return server_.listeningPorts().value(0); }
    std::size_t connections() const { return server_.connectionCount(); }
    int exceptions = 0;

private:
    WebSocketServer server_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void raiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 8192) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 8192);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    raiseFileLimit();
    QTemporaryDir dir;
    const QString logFile = dir.filePath(QStringLiteral("websocket.log"));
    const int runMs = 1500;
    const int rounds = 5;

    BareServer bare;
    LayerServer withLog(logFile, true);
    LayerServer withoutLog(dir.filePath(QStringLiteral("unused.log")), false);
    std::vector<double> bareRates, logRates, quietRates;
    for (int round = 0; round < rounds; ++round) {
        bareRates.push_back(bench::heartbeatsPerSecond(bare.port(), runMs));
        logRates.push_back(bench::heartbeatsPerSecond(withLog.port(), runMs));
        quietRates.push_back(bench::heartbeatsPerSecond(withoutLog.port(), runMs));
    }
    const double bareRate = median(bareRates), logRate = median(logRates), quietRate = median(quietRates);
    std::printf("heartbeats per second, one connection (median of %d runs of %d ms)\n", rounds, runMs);
    std::printf("  bare Qt WebSockets echo server : %10.0f\n", bareRate);
    std::printf("  server layer, protocol log on  : %10.0f  ratio %.2f (goal >= 0.70)\n", logRate, logRate / bareRate);
    std::printf("  server layer, protocol log off : %10.0f  ratio %.2f\n", quietRate, quietRate / bareRate);

    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    {
        LayerServer layer(logFile, true);
        const auto result = bench::openMany(layer.port(), count, 60000);
        std::printf("%d connections at once, server layer:\n", count);
        std::printf("  opened %d in %.3f s; server holds %zu; heartbeats answered %d in %.3f s; "
                    "client errors %d, server exceptions %d\n",
                    result.opened, result.openSeconds, layer.connections(), result.answered, result.answerSeconds,
                    result.clientErrors, layer.exceptions);
    }
    {
        BareServer baseline;
        const auto result = bench::openMany(baseline.port(), count, 60000);
        std::printf("%d connections at once, bare Qt WebSockets server (Qt's default listen backlog):\n", count);
        std::printf("  opened %d in %.3f s; heartbeats answered %d in %.3f s; client errors %d\n", result.opened,
                    result.openSeconds, result.answered, result.answerSeconds, result.clientErrors);
    }
    return 0;
}
