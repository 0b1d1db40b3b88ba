// The print service's own figures, each against a baseline of the same run:
// - heartbeat requests per second on one connection, served by the service's
//   request handling, against a bare Qt WebSockets server answering every
//   text at once (goal: at least 0.7 of it);
// - heartbeat round trips (WebSocket ping and pong) on a second connection
//   while a print request waits on a web server that stalls after its
//   headers, against the same run with no request waiting (goal: at least
//   0.7 of it); text heartbeats would wait, text messages go one at a time;
// - from request frame to CUPS job for a 100-row template carried in the
//   request, median (goal: under 150 ms), once the engine can print;
// - resident memory of an idle JxPrint process (goal: under 150 MB).
// Built with everything else, never run by ctest.
#include "bench/websocket/HeartbeatRun.h"

#include "ProcessMemory.h"
#include "SampleRequest.h"
#include "WaitingHeartbeatRun.h"

#include "platform/desktop/MessageBox.h"
#include "platform/log/Logger.h"
#include "service/requests/PrintRequestServer.h"
#include "service/requests/ServiceLogFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace jx;

namespace {

const QString kHeartbeatRequest = QStringLiteral(R"({"rptid":"1","command":"heartbeat"})");
const QString kHeartbeatReply = QStringLiteral("收到心跳");

// Boxes of the measured runs are answered at once and kept for the report.
class CountingBoxes : public desktop::MessageBoxPresenter {
public:
    desktop::Answer show(const desktop::MessageBoxRequest& request) override {
        shown.push_back(request.text);
        return desktop::Answer::Ok;
    }
    std::vector<QString> shown;
};

class BareServer {
public:
    BareServer() : server_(QStringLiteral("bare"), QWebSocketServer::NonSecureMode) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(&server_);
                QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                                 [socket](const QString&) { socket->sendTextMessage(kHeartbeatReply); });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }

private:
    QWebSocketServer server_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Sends `frame`, then a heartbeat request: its answer comes once the frame has
// been served, requests being handled one at a time. Milliseconds.
double servedMilliseconds(QWebSocket& client, const QString& frame) {
    QEventLoop loop;
    const auto connection = QObject::connect(&client, &QWebSocket::textMessageReceived, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    client.sendTextMessage(frame);
    client.sendTextMessage(kHeartbeatRequest);
    loop.exec();
    QObject::disconnect(connection);
    return clock.nsecsElapsed() / 1e6;
}

// The newest CUPS job id ("PDF-42" gives 42); job ids only grow.
int newestCupsJob() {
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")});
    if (!lpstat.waitForFinished(10000)) return -1;
    int newest = 0;
    for (const QByteArray& line : lpstat.readAllStandardOutput().split('\n')) {
        const QByteArray id = line.split(' ').value(0);
        newest = std::max(newest, id.mid(id.lastIndexOf('-') + 1).toInt());
    }
    return newest;
}

void printToCups(service::PrintRequestServer& server, CountingBoxes& boxes, int rows, int runs) {
    QWebSocket client;
    QEventLoop connected;
    QObject::connect(&client, &QWebSocket::connected, &connected, &QEventLoop::quit);
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(server.listeningPorts().value(0))));
    connected.exec();

    const QString frame = bench::sampleRequest("print", rows, QStringLiteral("BENCH"));
    const int jobsBefore = newestCupsJob();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const std::size_t before = boxes.shown.size();
        const double ms = servedMilliseconds(client, frame);
        if (boxes.shown.size() != before) {
            std::printf("request frame -> CUPS job, %d rows: not available (%s)\n", rows,
                        boxes.shown.back().toUtf8().constData());
            return;
        }
        times.push_back(ms);
    }
    const int jobs = newestCupsJob() - jobsBefore;
    if (jobsBefore < 0 || jobs < runs) {
        std::printf("request frame -> CUPS job, %d rows: not available (%d of %d requests reached CUPS)\n", rows,
                    jobs, runs);
        return;
    }
    std::printf("request frame -> CUPS job, %d-row template in the request (median of %d): %.1f ms "
                "(goal < 150 ms; min %.1f, max %.1f)\n",
                rows, runs, median(times), *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("JX_FLASH_POLICY_PORT", "0");
    auto boxes = std::make_shared<CountingBoxes>();
    desktop::PresenterGuard guard(boxes);

    QObject window;
    service::PrintRequestServer server(service::RequestStyle::BrowserShell, &window);
    server.sgcWebSocketServer1().settings().logFileName = dir.filePath(QStringLiteral("websocket.log"));
    for (int attempt = 0; attempt < 5 && !server.isActive(); ++attempt) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const QString port = QString::number(probe.serverPort());
        probe.close();
        try {
            server.Start(port);
        } catch (const std::exception&) {
        }
    }
    BareServer bare;

    // First with no log file attached (the logger only holds the lines), then
    // as the service runs: every request writes three lines to its log file.
    const int runMs = 1500;
    const int rounds = 5;
    std::printf("heartbeat requests per second, one connection (median of %d runs of %d ms)\n", rounds, runMs);
    for (const bool logging : {false, true}) {
        if (logging) {
            // The service log lies in the current folder.
            QDir::setCurrent(dir.path());
            service::AttachServiceLogFile();
        }
        std::vector<double> bareRates, serviceRates;
        for (int round = 0; round < rounds; ++round) {
            bareRates.push_back(jx::websocket::bench::heartbeatsPerSecond(bare.port(), runMs));
            serviceRates.push_back(jx::websocket::bench::heartbeatsPerSecond(server.listeningPorts().value(0), runMs));
        }
        const double bareRate = median(bareRates), serviceRate = median(serviceRates);
        std::printf("  bare Qt WebSockets echo server        : %10.0f\n", bareRate);
        std::printf("  service request handling, %-11s : %10.0f  ratio %.2f (goal >= 0.70)\n",
                    logging ? "log file" : "no log file", serviceRate, serviceRate / bareRate);
    }
    log::Logger::instance().flush();

    std::printf("heartbeat round trips (ping/pong) per second on a second connection (median of %d runs of %d ms)\n",
                rounds, runMs);
    std::vector<double> aloneRates, waitingRates;
    bool waitedThroughout = true;
    for (int round = 0; round < rounds; ++round) {
        aloneRates.push_back(bench::pingsPerSecond(server.listeningPorts().value(0), runMs, false).perSecond);
        const bench::HeartbeatRate waiting = bench::pingsPerSecond(server.listeningPorts().value(0), runMs, true);
        waitingRates.push_back(waiting.perSecond);
        waitedThroughout = waitedThroughout && waiting.requestWaitedThroughout;
    }
    const double aloneRate = median(aloneRates), waitingRate = median(waitingRates);
    std::printf("  no request waiting                    : %10.0f\n", aloneRate);
    std::printf("  a request waiting on a stalled server : %10.0f  ratio %.2f (goal >= 0.70)%s\n", waitingRate,
                waitingRate / aloneRate, waitedThroughout ? "" : "  [the request did not wait throughout]");
    log::Logger::instance().flush();

    printToCups(server, *boxes, 100, argc > 1 ? std::atoi(argv[1]) : 10);

    bench::reportIdleMemory(QStringLiteral(JX_PROGRAM));
    return 0;
}
