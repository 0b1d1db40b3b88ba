#pragma once
// A report document beside a running reference web server, with message boxes
// recorded and the process log written to a file of the test's own.
#include "report/JxReport.h"
#include "report/engine/TfrxDesigner.h"
#include "tests/support/LogFileEntries.h"
#include "tests/support/RecordingPresenter.h"
#include "tools/webserver/ReferenceWebServer.h"

#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace jx::test {

using Json = nlohmann::ordered_json;

class ExchangeFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // A complete print request for this server: template r1 given in entity.
    Json printRequest() const;
    static QString text(const Json& json) { return QString::fromStdString(json.dump()); }

    QString host() const { return QString::fromStdString(server->host()); }
    QString formService(const QString& service) const;  // host + context + "/formservice?service=" + service
    // An address where nothing listens: connections are refused at once.
    static QString refusedHost();

    // Every line logged since the fixture attached its writer.
    std::vector<LogEntry> logLines() const;

    QTemporaryDir dir;
    QString picturesDir;
    std::unique_ptr<tools::ReferenceWebServer> server;
    RecordedBoxes boxes;
    QObject owner;
    TfrxDesigner* designer = nullptr;  // owned by owner
    std::unique_ptr<TJxReport> report;  // freed before its owner, as the request handlers do
    QString logPath;
};

// The header lines of a request without those the HTTP client adds itself.
std::vector<std::pair<std::string, std::string>> headersBesidesProtocol(const tools::ReceivedRequest& request);

// The fixed header lines every request carries first.
std::vector<std::pair<std::string, std::string>> fixedHeaderLines();

} // namespace jx::test
