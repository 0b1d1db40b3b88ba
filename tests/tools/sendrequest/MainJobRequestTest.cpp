// The main job end to end: the reference web server with its sample data,
// JxPrint pointed at it from its nerova.ini, and the request tool sending the
// example print request; the print is recorded by the web server and ends as
// a CUPS PDF.
#include "tools/webserver/ReferenceWebServer.h"
#include "tests/support/PrintedOutput.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using jx::tools::ReferenceWebServer;

namespace {

quint16 freePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

QString sourcePath(const QString& relative) { return QDir(qEnvironmentVariable("JX_SOURCE_DIR")).filePath(relative); }

struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

ToolRun runTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(JX_SENDREQUEST), arguments);
    ToolRun run;
    if (!tool.waitForFinished(240000)) {
        tool.kill();
        tool.waitForFinished();
        return run;
    }
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

QStringList exampleFiles() {
    return {QStringLiteral("--request"),  sourcePath(QStringLiteral("examples/mainjob/request.json")),
            QStringLiteral("--template"), sourcePath(QStringLiteral("examples/mainjob/template.xml")),
            QStringLiteral("--data"),     sourcePath(QStringLiteral("examples/mainjob/goods.xml"))};
}

} // namespace

TEST(MainJobRequest, ExampleRequestIsPrintedAndRecordedByTheWebServer) {
    QTemporaryDir dir;
    for (const char* folder : {"program", "registry", "run", "work", "web"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(QLatin1String(folder)));
    QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    ReferenceWebServer web(ReferenceWebServer::exampleOptions(sourcePath(QStringLiteral("examples")).toStdString(),
                                                              dir.filePath(QStringLiteral("web")).toStdString()));
    web.start();
    const QString webAddress = QString::fromStdString(web.host());

    const QString program = dir.filePath(QStringLiteral("program/JxPrint"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(JX_PROGRAM), program));
    const quint16 port = freePort();
    QFile ini(dir.filePath(QStringLiteral("program/nerova.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[服务器]\n地址=%1/jx/\n[系统设置]\nWEBSOCKET端口=%2\n").arg(webAddress).arg(port).toUtf8());
    ini.close();

    QProcess service;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("JX_REGISTRY_DIR"), dir.filePath(QStringLiteral("registry")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("JX_FLASH_POLICY_PORT"), QStringLiteral("0"));
    service.setProcessEnvironment(env);
    service.setWorkingDirectory(dir.filePath(QStringLiteral("work")));
    service.start(program, {});
    ASSERT_TRUE(service.waitForStarted(30000));

    const QDateTime sent = QDateTime::currentDateTime();
    const ToolRun run = runTool(QStringList{QStringLiteral("--port"), QString::number(port), QStringLiteral("--web"),
                                            webAddress, QStringLiteral("--connect-wait"), QStringLiteral("120")} +
                                exampleFiles());
    const QString serviceErrors = QString::fromUtf8(service.readAllStandardError());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString() << serviceErrors.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("reply: 收到心跳"))) << run.out.toStdString();

    // The template's SetID names the document; the print is recorded for it.
    const auto records = web.printRecords();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const jx::tools::PrintRecord& r) {
        return r.billno == "SO-MAINJOB" && r.rptid == "mainjob-goods";
    }));
    const QString pdf = jx::test::WaitForPrintedPdfHolding({QStringLiteral("G1003"), QStringLiteral("医用口罩"), QStringLiteral("169.00")}, sent, true).text;
    EXPECT_FALSE(pdf.isEmpty()) << serviceErrors.toStdString();

    service.kill();
    service.waitForFinished(10000);
}

// Nothing listens: the tool gives up after its connect wait. A request file
// that cannot be used is refused before anything is sent.
TEST(MainJobRequest, ToolFailuresEndWithTheirExitCodes) {
    const QString port = QString::number(freePort());
    const struct {
        QStringList arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {QStringList{QStringLiteral("--port"), port, QStringLiteral("--connect-wait"), QStringLiteral("1")} + exampleFiles(),
         1, "cannot connect"},
        {{QStringLiteral("--port"), port, QStringLiteral("--request"), QStringLiteral("/nonexistent/request.json")},
         2, "cannot read"},
        {{QStringLiteral("--request"), sourcePath(QStringLiteral("examples/mainjob/request.json"))}, 2, "--port"},
        {{QStringLiteral("--port"), port, QStringLiteral("--command")}, 1, "Missing value after '--command'"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
    }
}

TEST(MainJobRequest, ToolHelpNamesTheCommandOption) {
    const ToolRun run = runTool({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("--command <NAME>"))) << run.out.toStdString();
}
