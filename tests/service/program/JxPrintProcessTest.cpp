// JxPrint as installed: the program copied next to its nerova.ini, started
// as a process of its own without a display, answering pages over WebSocket
// and refusing a second instance.
#include "tests/report/actions/TemplateBuilder.h"
#include "tests/support/PrintedOutput.h"
#include "tests/service/requests/PrintClients.h"
#include "tests/support/QtPrinters.h"
#include "tests/service/support/LogCapture.h"
#include "tools/slowserver/FetchingRequest.h"
#include "tools/slowserver/SlowWebServer.h"

#include <QDir>
#include <algorithm>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <signal.h>

namespace jx::test {
namespace {

class JxPrintProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* folder : {"program", "registry", "run", "work", "home"})
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QString::fromLatin1(folder)));
        QFile::setPermissions(path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        program_ = path("program/JxPrint");
        ASSERT_TRUE(QFile::copy(QStringLiteral(JX_PROGRAM), program_));
        ASSERT_TRUE(QFile::setPermissions(program_, QFile::permissions(program_) | QFileDevice::ExeOwner));
        port_ = FreeLocalPort();
        // The user's own printer choice (the default queue) comes along.
        const QString lpoptions = QDir::homePath() + QStringLiteral("/.cups/lpoptions");
        if (QFile::exists(lpoptions)) {
            QDir(path("home")).mkpath(QStringLiteral(".cups"));
            QFile::copy(lpoptions, path("home/.cups/lpoptions"));
        }
    }

    void TearDown() override {
        for (auto& process : processes_) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished(10000);
        }
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    void writeIni(const QByteArray& text) {
        QFile f(path("program/nerova.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QByteArray portSection() const { return "[系统设置]\nWEBSOCKET端口=" + QByteArray::number(port_) + "\n"; }

    QProcess& start() {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("JX_REGISTRY_DIR", path("registry"));
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.insert("HOME", path("home"));
        env.insert("JX_FLASH_POLICY_PORT", "0");
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(path("work"));
        process->start(program_, {});
        EXPECT_TRUE(process->waitForStarted(30000)) << process->errorString().toStdString();
        processes_.push_back(std::move(process));
        return *processes_.back();
    }

    // A page connected to the program once it listens.
    std::unique_ptr<PrintClient> connectPage(QProcess& process, int timeoutMs = 60000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs && process.state() == QProcess::Running) {
            auto page = std::make_unique<PrintClient>(port_);
            if (page->isConnected()) return page;
            QTest::qWait(200);
        }
        return nullptr;
    }

    // Standard error lines so far (boxes appear there without a display).
    static QStringList errorLines(QProcess& process) {
        return QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString serviceLog() const {
        QString text;
        const QDir logs(path("work/jxlog"));
        for (const QString& name : logs.entryList({QStringLiteral("JxPriny*.log")}, QDir::Files)) {
            QFile f(logs.filePath(name));
            if (f.open(QIODevice::ReadOnly)) text += QString::fromUtf8(f.readAll());
        }
        return text;
    }

    QTemporaryDir dir_;
    QString program_;
    quint16 port_ = 0;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

TEST_F(JxPrintProcess, TrayServiceAnswersPagesAndASecondStartIsRefused) {
    writeIni(portSection());
    QProcess& first = start();
    auto page = connectPage(first);
    ASSERT_TRUE(page) << errorLines(first).join('\n').toStdString();

    page->send(QStringLiteral(R"({"rptid":"1","command":"heartbeat"})"));
    ASSERT_TRUE(page->waitForReplies(2));
    EXPECT_EQ(page->replies(), (QStringList{QStringLiteral("收到心跳"), QStringLiteral("收到")}));

    QProcess& second = start();
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(errorLines(second).contains(QStringLiteral("box 提示信息|您已开启了前置程序，无需重复打开JxPrint")));

    // The first instance goes on serving.
    page->send(QStringLiteral("abcdefg"));
    ASSERT_TRUE(page->waitForReplies(3));
    EXPECT_EQ(page->replies().last(), QStringLiteral("你成功了"));
    // Its echo boxes were shown (written out without a display) under the program's title.
    const QStringList boxes = errorLines(first);
    EXPECT_TRUE(boxes.contains(QStringLiteral(R"(box Jxprint|{"rptid":"1","command":"heartbeat"})")))
        << boxes.join('\n').toStdString();

    // The service log and the protocol log lie in .\jxlog of the folder the
    // program was started from, for the user alone; nothing beside the program.
    QTest::qWaitFor([&] { return serviceLog().contains(QStringLiteral("收到请求1")); }, 30000);
    const QString log = serviceLog();
    EXPECT_TRUE(log.contains(QStringLiteral("[Alert] 收到请求1"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[Hint] 心跳"))) << log.toStdString();
    EXPECT_TRUE(QFile::exists(path("work/jxlog/websocket.log")));
    EXPECT_FALSE(QFile::exists(path("program/jxlog")));
    EXPECT_EQ(QFile::permissions(path("work/jxlog")) & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                                   QFileDevice::WriteUser | QFileDevice::ExeUser);
    for (const QString& name : QDir(path("work/jxlog")).entryList({QStringLiteral("*.log")}, QDir::Files))
        EXPECT_EQ(QFile::permissions(path("work/jxlog/") + name) & 0x7777,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)
            << name.toStdString();
}

// A page's print request, template and data carried in it, ends as a PDF of
// the default CUPS printer.
TEST_F(JxPrintProcess, PrintRequestEndsAsACupsPdf) {
    writeIni(portSection());
    QProcess& service = start();
    auto page = connectPage(service);
    ASSERT_TRUE(page) << errorLines(service).join('\n').toStdString();

    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    TemplateBuilder tpl;
    tpl.memo(tpl.band(QStringLiteral("MasterData1"), QStringLiteral("goods")), QStringLiteral("Memo1"),
             QStringLiteral("goods"), QString(), token + QStringLiteral(" [goods.\"名称\"]"));
    nlohmann::ordered_json request = nlohmann::ordered_json::object();
    request["rptid"] = "r1";
    request["command"] = "print";
    request["entity"] = tpl.text().toStdString();
    request["format"] = R"(<?xml version="1.0" encoding="utf-8"?><root><dataset id="goods" caption="goods"><fields>)"
                        R"(<f id="name" dt="varchar" sz="40" cp="名称"/></fields><tr><td>MASK-7</td></tr>)"
                        R"(<tr><td>GLOVE-9</td></tr></dataset></root>)";
    request["servicepath"] = "";
    request["imagepath"] = "";
    request["serviceParameters"]["host"] = "http://127.0.0.1:9";
    request["serviceParameters"]["contextpath"] = "";
    request["serviceParameters"]["parameters"] = nlohmann::ordered_json::array();
    request["serviceParameters"]["headers"] = nlohmann::ordered_json::array();
    const QDateTime started = QDateTime::currentDateTime();
    page->send(QString::fromStdString(request.dump()));

    ASSERT_TRUE(page->waitForReplies(1, 60000));
    EXPECT_EQ(page->replies(), QStringList{QStringLiteral("收到")}) << errorLines(service).join('\n').toStdString();
    const QString printed = WaitForPrintedPdfHolding({token, QStringLiteral("MASK-7"), QStringLiteral("GLOVE-9")}, started).text;
    EXPECT_TRUE(printed.contains(QStringLiteral("MASK-7")) && printed.contains(QStringLiteral("GLOVE-9")))
        << printed.toStdString() << errorLines(service).join('\n').toStdString();
}

// With an address the browser shell window is the main window and serves
// the print port; it answers a heartbeat with "收到心跳" alone.
TEST_F(JxPrintProcess, BrowserShellWindowServesWhenAnAddressIsConfigured) {
    QTcpServer web;  // the web application: never answers, the page stays blank
    ASSERT_TRUE(web.listen(QHostAddress::LocalHost, 0));
    writeIni("[服务器]\n地址=http://127.0.0.1:" + QByteArray::number(web.serverPort()) + "/nerova/\n" + portSection());
    QProcess& first = start();
    auto page = connectPage(first, 120000);
    ASSERT_TRUE(page) << errorLines(first).join('\n').toStdString();

    page->send(QStringLiteral(R"({"rptid":"1","command":"HEARTBEAT"})"));
    ASSERT_TRUE(page->waitForReplies(1, 30000));
    page->send(QStringLiteral("abcdefg"));  // no probe word here: a failure box, no reply
    page->send(QStringLiteral(R"({"rptid":"2","command":"heartbeat"})"));
    ASSERT_TRUE(page->waitForReplies(2, 30000));
    EXPECT_EQ(page->replies(), (QStringList{QStringLiteral("收到心跳"), QStringLiteral("收到心跳")}));
    QTest::qWaitFor([&] { return serviceLog().contains(QStringLiteral("收到请求rptid:2")); }, 5000);
    EXPECT_TRUE(serviceLog().contains(QStringLiteral("[Alert] 收到请求rptid:1；command:HEARTBEAT")))
        << serviceLog().toStdString();
}

struct StopCase {
    const char* name;
    int signal;
    bool browserShell;
    // The signal comes while a print request waits on a web server that stalls.
    bool whileRequestWaits = false;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class JxPrintStops : public JxPrintProcess, public ::testing::WithParamInterface<StopCase> {};

// A stop signal ends the program as its own exit does: exit code 0, the
// browser shell's server reports its shut-down, every log line is written.
TEST_P(JxPrintStops, OnATerminationSignalCleanly) {
    const StopCase& c = GetParam();
    QTcpServer web;  // the web application: never answers, the page stays blank
    ASSERT_TRUE(web.listen(QHostAddress::LocalHost, 0));
    if (c.browserShell)
        writeIni("[服务器]\n地址=http://127.0.0.1:" + QByteArray::number(web.serverPort()) + "/nerova/\n" + portSection());
    else
        writeIni(portSection());
    QProcess& service = start();
    auto page = connectPage(service, 120000);
    ASSERT_TRUE(page) << errorLines(service).join('\n').toStdString();
    page->send(QStringLiteral(R"({"rptid":"stop-1","command":"heartbeat"})"));
    ASSERT_TRUE(page->waitForReplies(1, 30000));
    std::optional<tools::SlowWebServer> stalled;
    if (c.whileRequestWaits) {
        stalled.emplace(tools::SlowReply{tools::SlowReply::Kind::Stall, std::string(1000, 'x')});
        page->send(QString::fromStdString(tools::fetchingPrintRequest(stalled->url())));
        ASSERT_TRUE(stalled->waitForRequests(1, 60000)) << errorLines(service).join('\n').toStdString();
    }

    ASSERT_EQ(::kill(static_cast<pid_t>(service.processId()), c.signal), 0);
    ASSERT_TRUE(service.waitForFinished(60000));
    EXPECT_EQ(service.exitStatus(), QProcess::NormalExit) << errorLines(service).join('\n').toStdString();
    EXPECT_EQ(service.exitCode(), 0);

    // Written before the process ended: no waiting for the files here.
    const QString log = serviceLog();
    const QString request = c.browserShell ? QStringLiteral("[Alert] 收到请求rptid:stop-1；command:heartbeat")
                                           : QStringLiteral("[Hint] 心跳");
    EXPECT_TRUE(log.contains(request)) << log.toStdString();
    if (c.browserShell) {
        EXPECT_TRUE(log.contains(QStringLiteral("[Error] websocket shutdown."))) << log.toStdString();
    }
    // The waiting request was given up and reported, its document freed once.
    if (c.whileRequestWaits) {
        EXPECT_TRUE(log.contains(QStringLiteral("[Error] 程序正在退出，请求已取消"))) << log.toStdString();
    }
    // The port is free again.
    QTcpServer again;
    EXPECT_TRUE(again.listen(QHostAddress::LocalHost, port_));
}

INSTANTIATE_TEST_SUITE_P(Signals, JxPrintStops,
                         ::testing::Values(StopCase{"TrayServiceOnSigterm", SIGTERM, false},
                                           StopCase{"TrayServiceOnSigint", SIGINT, false},
                                           StopCase{"BrowserShellOnSigterm", SIGTERM, true},
                                           StopCase{"TrayServiceOnSigtermWhileARequestWaits", SIGTERM, false, true},
                                           StopCase{"BrowserShellOnSigintWhileARequestWaits", SIGINT, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace jx::test
