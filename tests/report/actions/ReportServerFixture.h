#pragma once
// A report document as the request handlers make one (owner, global designer,
// document), beside a reference web server that serves the sample database,
// with message boxes recorded and the process log written to a file of the
// test's own.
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
#include <ostream>
#include <vector>

namespace jx::test {

using Json = nlohmann::ordered_json;
using LogLine = LogEntry;


class ReportServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A complete print request for this server, the template given in entity.
    Json printRequest(const QByteArray& templateText = QByteArray()) const;
    static QString text(const Json& json) { return QString::fromStdString(json.dump()); }
    // A fresh report document (the former one is freed first).
    void renewReport();

    // The report's user-function event and print event, called as the engine calls them.
    script::Value callFunction(const QString& name, QVector<script::Value> args);
    void firePrintStart();

    // The requests of one service that the server received since the last clear.
    std::vector<tools::ReceivedRequest> requestsOf(const std::string& service) const;
    // The SQL texts the server was asked to run, in order.
    std::vector<std::string> sqlSent() const;
    // The JSON of a print-count request's content parameter.
    static Json contentOf(const tools::ReceivedRequest& request);

    // Lines logged since the test began.
    std::vector<LogLine> logLines() const;
    // Lines logged since the mark was taken.
    std::size_t logMark() const { return logLines().size(); }
    std::vector<LogLine> logLinesSince(std::size_t mark) const;

    // Serves content under name from the server's picture folder; answers its URL.
    QString servedFile(const QString& name, const QByteArray& content) const;
    // An address where nothing listens.
    static QString refusedHost();

    QTemporaryDir dir;
    std::unique_ptr<tools::ReferenceWebServer> server;
    RecordedBoxes boxes;
    std::unique_ptr<QObject> owner;
    TfrxDesigner* designer = nullptr;   // owned by owner
    std::unique_ptr<TJxReport> report;  // freed before its owner, as the request handlers do
    QString logPath;
    QString picturesDir;
};

} // namespace jx::test
