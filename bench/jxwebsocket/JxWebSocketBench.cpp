// A server on 127.0.0.1 sends a burst of texts; measured from the request
// for the burst to the last text received: a bare QWebSocket client in this
// process, and a jxscript page script whose OnMessage handler receives them
// through JxWebSocket. Each run checks that every text came, once, in order.
// Prints texts per second of both and their ratio (goal: at least 0.5).
#include "tests/interface/websocket/WebSocketPeer.h"
#include "tests/platform/activex/LibraryFixtures.h"
#include "tests/service/support/RegistrySandbox.h"
#include "tests/tools/jxscript/ScriptProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWebSocket>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

using namespace jx::test;

namespace {

// jxwebsocket_bench [TEXTS [ROUNDS]]: a larger burst for profiling.
int kBurst = 20000;
int kRounds = 5;

// Texts per second, 0 when a text was lost or out of order.
double bareRate(quint16 port) {
    QWebSocket socket;
    QEventLoop loop;
    int next = 1;
    bool inOrder = true;
    QObject::connect(&socket, &QWebSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QWebSocket::textMessageReceived, &loop, [&](const QString& text) {
        if (text.toInt() != next) inOrder = false;
        if (++next > kBurst) loop.quit();
    });
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
    loop.exec();
    QElapsedTimer timer;
    timer.start();
    socket.sendTextMessage(QStringLiteral("burst %1").arg(kBurst));
    loop.exec();
    const double seconds = timer.nsecsElapsed() / 1e9;
    return inOrder && next == kBurst + 1 ? kBurst / seconds : 0;
}

double scriptRate(quint16 port) {
    ScriptProcess script;
    const ScriptRun run = script.run(QStringLiteral(R"(
        var ws = new ActiveXObject('JxInterFace.JxWebSocket');
        var burst = Number(WScript.Arguments[1]);
        var next = 0, inOrder = true, start = 0, end = 0;
        ws.OnMessage = function (msg) {
            if (next > 0 && Number(msg) !== next) inOrder = false;
            ++next;
            if (next === burst + 1) end = Date.now();
        };
        ws.Open('127.0.0.1', Number(WScript.Arguments[0]));
        while (next < 1) wait(1);
        start = Date.now();
        ws.Send('burst ' + burst);
        while (next < burst + 1) wait(1);
        print(inOrder ? 'ok' : 'lost', end - start);
    )"),
                                     {QString::number(port), QString::number(kBurst)}, 300000);
    const QStringList words = run.out.trimmed().split(u' ');
    if (run.exitCode != 0 || words.size() != 2 || words[0] != QStringLiteral("ok")) {
        std::fprintf(stderr, "script run failed (%d): %s %s\n", run.exitCode, qPrintable(run.out), qPrintable(run.err));
        return 0;
    }
    return kBurst / (std::max(1, words[1].toInt()) / 1e3);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1) kBurst = std::max(1, std::atoi(argv[1]));
    if (argc > 2) kRounds = std::max(1, std::atoi(argv[2]));
    RegistrySandbox registry;
    if (!RegisterComLibrary(QStringLiteral(JX_INTERFACE_LIBRARY))) {
        std::fprintf(stderr, "cannot register the library\n");
        return 1;
    }
    WebSocketPeer peer;
    std::vector<double> bare, script;
    for (int round = 0; round < kRounds; ++round) {
        bare.push_back(bareRate(peer.port()));
        script.push_back(scriptRate(peer.port()));
    }
    const double b = median(bare), s = median(script);
    std::printf("burst of %d texts, median of %d rounds\n", kBurst, kRounds);
    std::printf("bare QWebSocket client:         %10.0f texts/s\n", b);
    std::printf("JxWebSocket in jxscript OnMessage: %7.0f texts/s\n", s);
    std::printf("ratio: %.2f (goal >= 0.5)\n", b > 0 ? s / b : 0.0);
    return b > 0 && s > 0 ? 0 : 1;
}
