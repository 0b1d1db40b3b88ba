#include "tests/report/actions/ReportServerFixture.h"

#include "platform/log/Logger.h"
#include "tools/webserver/UrlText.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>

namespace jx::test {

void ReportServerFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path examples = qEnvironmentVariable("JX_SOURCE_DIR").toStdString() + "/examples";
    auto options = tools::ReferenceWebServer::exampleOptions(examples, dir.filePath("state").toStdString());
    options.contextPath = "/jx";
    picturesDir = dir.filePath("pictures");
    ASSERT_TRUE(QDir().mkpath(picturesDir));
    options.picturesDir = picturesDir.toStdString();
    server = std::make_unique<tools::ReferenceWebServer>(options);
    server->start();

    // Each test's own file; lines of earlier tests may still be in flight.
    log::Logger::instance().flush();
    logPath = dir.filePath("report.log");
    log::Logger::instance().addFileWriter({logPath, true, false, 0});

    owner = std::make_unique<QObject>();
    designer = new TfrxDesigner(owner.get());
    report = std::make_unique<TJxReport>(owner.get());
}

void ReportServerFixture::TearDown() {
    report.reset();
    owner.reset();
    server.reset();
}

void ReportServerFixture::renewReport() {
    report.reset();
    report = std::make_unique<TJxReport>(owner.get());
}

Json ReportServerFixture::printRequest(const QByteArray& templateText) const {
    Json request = Json::object();
    request["rptid"] = "r1";
    request["command"] = "print";
    request["rptname"] = "销售单";
    request["entity"] = templateText.toStdString();
    request["format"] = "";
    request["servicepath"] = server->servicePath();
    request["imagepath"] = server->pictureBase();
    request["serviceParameters"]["host"] = server->host();
    request["serviceParameters"]["contextpath"] = server->contextPath();
    request["serviceParameters"]["parameters"] = Json::array();
    request["serviceParameters"]["headers"] = Json::array();
    return request;
}

script::Value ReportServerFixture::callFunction(const QString& name, QVector<script::Value> args) {
    EXPECT_TRUE(report->OnUserFunction);
    return report->OnUserFunction(name, args);
}

void ReportServerFixture::firePrintStart() {
    ASSERT_TRUE(report->OnPrintReport);
    report->OnPrintReport(report.get());
}

std::vector<tools::ReceivedRequest> ReportServerFixture::requestsOf(const std::string& service) const {
    std::vector<tools::ReceivedRequest> found;
    for (const auto& r : server->requests()) {
        if (r.target.find("service=" + service) != std::string::npos) found.push_back(r);
    }
    return found;
}

std::vector<std::string> ReportServerFixture::sqlSent() const {
    std::vector<std::string> sql;
    for (const auto& r : requestsOf("db.openDatasetfromSQL"))
        sql.push_back(QByteArray::fromBase64(QByteArray::fromStdString(r.body)).toStdString());
    return sql;
}

Json ReportServerFixture::contentOf(const tools::ReceivedRequest& request) {
    const auto content = tools::queryValue(tools::parseQuery(tools::splitTarget(request.target).query), "content");
    return content ? Json::parse(*content, nullptr, false) : Json();
}

std::vector<LogLine> ReportServerFixture::logLines() const {
    log::Logger::instance().flush();
    return ReadLogEntries(logPath);
}

std::vector<LogLine> ReportServerFixture::logLinesSince(std::size_t mark) const {
    const auto lines = logLines();
    if (mark >= lines.size()) return {};
    return {lines.begin() + static_cast<std::ptrdiff_t>(mark), lines.end()};
}

QString ReportServerFixture::servedFile(const QString& name, const QByteArray& content) const {
    QFile file(QDir(picturesDir).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    return QString::fromStdString(server->pictureBase()) + name;
}

QString ReportServerFixture::refusedHost() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return QStringLiteral("http://127.0.0.1:1");
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

} // namespace jx::test
