/*
 * Sets up each exchange test with a temporary directory, a started reference web server that
 * serves context /jx from state and picture folders inside that directory, a log file that the
 * process logger appends to, and a designer and report owned through owner. The order in SetUp
 * matters. The designer is created before the report because constructing a TJxReport needs one,
 * and the server runs before printRequest reads its addresses. The helpers build requests and URLs
 * from those addresses and read back the log and request headers.
 */
#include "tests/report/exchange/ExchangeFixture.h"

#include "platform/log/Logger.h"

#include <QDir>
#include <QTcpServer>
#include <ostream>

namespace jx::test {

void ExchangeFixture::SetUp() {
    // Every path below lies in the temporary directory, so an invalid directory ends SetUp here.
    ASSERT_TRUE(dir.isValid());
    picturesDir = dir.filePath("pictures");
    ASSERT_TRUE(QDir().mkpath(picturesDir));
    tools::ReferenceWebServer::Options options;
    options.dataDir = dir.filePath("state").toStdString();
    options.picturesDir = picturesDir.toStdString();
    options.contextPath = "/jx";
    QDir().mkpath(dir.filePath("state"));
    server = std::make_unique<tools::ReferenceWebServer>(options);
    server->start();

    logPath = dir.filePath("exchange.log");
    log::Logger::instance().addFileWriter({logPath, true, false, 0});

    designer = new TfrxDesigner(&owner);
    report = std::make_unique<TJxReport>(&owner);
}

Json ExchangeFixture::printRequest() const {
    Json request = Json::object();
    request["rptid"] = "r1";
    request["command"] = "printdesign";
    request["rptname"] = "销售单";
    request["entity"] = "UEFDS0VE";
    request["format"] = "";
    request["servicepath"] = server->servicePath();
    request["imagepath"] = server->pictureBase();
    request["serviceParameters"]["host"] = server->host();
    request["serviceParameters"]["contextpath"] = server->contextPath();
    request["serviceParameters"]["parameters"] = Json::array();
    request["serviceParameters"]["headers"] = Json::array();
    return request;
}

QString ExchangeFixture::formService(const QString& service) const {
    // For example, print.getSchema gives host + "/jx/formservice?service=print.getSchema" under
    // this fixture's context path.
    return host() + QString::fromStdString(server->contextPath()) + "/formservice?service=" + service;
}

QString ExchangeFixture::refusedHost() {
    QTcpServer probe;
    // Port 0 lets the system choose a free loopback port; if listening fails, port 1 is used
    // instead.
    if (!probe.listen(QHostAddress::LocalHost, 0)) return QStringLiteral("http://127.0.0.1:1");
    const quint16 port = probe.serverPort();
    // Closing releases the port, so nothing answers there afterwards.
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

std::vector<LogEntry> ExchangeFixture::logLines() const {
    // Flushed first so that lines still buffered in the logger are in the file when it is read.
    log::Logger::instance().flush();
    return ReadLogEntries(logPath);
}

std::vector<std::pair<std::string, std::string>> headersBesidesProtocol(const tools::ReceivedRequest& request) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& [name, value] : request.headers) {
        // Names are compared without regard to case, so host or HOST is dropped as well.
        if (QString::fromStdString(name).compare("Host", Qt::CaseInsensitive) == 0) continue;
        if (QString::fromStdString(name).compare("Content-Length", Qt::CaseInsensitive) == 0) continue;
        lines.emplace_back(name, value);
    }
    return lines;
}

std::vector<std::pair<std::string, std::string>> fixedHeaderLines() {
    return {
        {"User-Agent", "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727; "
                       ".NET CLR 3.0.4506.2152; .NET CLR 3.5.30729)"},
        {"Content-Type", "application/json; charset=utf-8"},
        {"Connection", "Keep-Alive"},
        {"Cache-Control", "no-cache"},
        {"Accept-Language", "zh-cn"},
        {"Accept", "text/html, */*; q=0.01"},
    };
}

} // namespace jx::test
