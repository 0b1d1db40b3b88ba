// jxsendrequest: sends one print request to JxPrint on 127.0.0.1 as a page of
// the web application does, and waits until the service has served it.
#include "platform/core/Exception.h"
#include "tools/sendrequest/PrintRequestFile.h"
#include "tools/sendrequest/RequestSender.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

using namespace jx::tools;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sends one print request to JxPrint and waits until it is served."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("JxPrint's WebSocket port."), QStringLiteral("N"));
    const QCommandLineOption request(QStringLiteral("request"), QStringLiteral("Request members (JSON object)."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption templ(QStringLiteral("template"), QStringLiteral("Template XML, packed into \"entity\"."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Data-set XML, into \"format\"."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption web(QStringLiteral("web"), QStringLiteral("Web server address for ${web}."),
                                 QStringLiteral("URL"), QStringLiteral("http://127.0.0.1:8080"));
    const QCommandLineOption connectWait(QStringLiteral("connect-wait"),
                                         QStringLiteral("Seconds to keep trying to connect (default 60)."),
                                         QStringLiteral("S"), QStringLiteral("60"));
    const QCommandLineOption serveWait(QStringLiteral("serve-wait"),
                                       QStringLiteral("Seconds to wait until it is served (default 120)."),
                                       QStringLiteral("S"), QStringLiteral("120"));
    const QCommandLineOption command(QStringLiteral("command"),
                                     QStringLiteral("Command of the request (print, preview, printdesign), in place of "
                                                    "the request file's."),
                                     QStringLiteral("NAME"));
    parser.addOptions({port, request, templ, data, web, command, connectWait, serveWait});
    parser.process(app);

    bool portOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    if (!portOk || portNumber == 0 || portNumber > 65535 || !parser.isSet(request)) {
        std::fprintf(stderr, "jxsendrequest: --port (1-65535) and --request are required\n");
        return 2;
    }
    QString text;
    try {
        text = BuildPrintRequest({parser.value(request), parser.value(templ), parser.value(data), parser.value(web),
                                  parser.value(command)});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "jxsendrequest: %s\n", jx::messageOf(e).toUtf8().constData());
        return 2;
    }

    const SendResult result = SendPrintRequest(static_cast<quint16>(portNumber), text, parser.value(connectWait).toInt(),
                                               parser.value(serveWait).toInt());
    for (const QString& reply : result.replies) std::printf("reply: %s\n", reply.toUtf8().constData());
    if (!result.connected) {
        std::fprintf(stderr, "jxsendrequest: cannot connect to port %u: %s\n", portNumber,
                     result.error.toUtf8().constData());
        return 1;
    }
    if (!result.served) {
        std::fprintf(stderr, "jxsendrequest: %s\n", result.error.toUtf8().constData());
        return 1;
    }
    std::printf("served: request of %lld characters sent to port %u\n", static_cast<long long>(text.size()), portNumber);
    return 0;
}
