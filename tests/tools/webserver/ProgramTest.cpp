// The jxwebserver program: starts with the examples, prints its address and
// every request, stops on SIGTERM.
#include <QProcess>
#include <QRegularExpression>

#include "tests/tools/webserver/WebServerFixture.h"

namespace jx::test {

TEST_F(ReferenceWebServer, ProgramServesTheExamplesAndPrintsEveryRequest) {
    const QString program = QString::fromStdString((binaryDir() / "tools/webserver/jxwebserver").string());
    const QString data = QString::fromStdString((workDir() / "program").string());

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {"--port", "0", "--examples", QString::fromStdString(examplesDir().string()), "--data", data});
    ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();

    QString output;
    const QRegularExpression servicePath(QStringLiteral("servicepath: (http://127\\.0\\.0\\.1:\\d+/jx/formservice\\?from=print)"));
    QRegularExpressionMatch match;
    while (!(match = servicePath.match(output)).hasMatch() && process.waitForReadyRead(10000))
        output += QString::fromUtf8(process.readAll());
    ASSERT_TRUE(match.hasMatch()) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("imagepath:   http://127.0.0.1:"))) << output.toStdString();
    const std::string service = match.captured(1).toStdString();
    const std::string host = service.substr(0, service.find("/jx/"));

    const HttpResult result = httpCall({"POST", host + "/jx/formservice?service=db.openDatasetfromSQL",
                                        QByteArray("select name from customers where id = 3").toBase64().toStdString(),
                                        {"X-Trace: 追踪"}, false});
    ASSERT_EQ(result.status, 200) << result.error;
    const DatasetReply reply = readDataset(result.body);
    ASSERT_EQ(reply.rows.size(), 1u);
    EXPECT_EQ(reply.rows[0][0], "广州康宁大药房");
    EXPECT_EQ(httpPost(host + "/jx/pictures/logo.png").status, 200);

    while (!output.contains(QStringLiteral("--- POST /jx/pictures/logo.png")) && process.waitForReadyRead(10000))
        output += QString::fromUtf8(process.readAll());
    EXPECT_TRUE(output.contains(QStringLiteral("--- POST /jx/formservice?service=db.openDatasetfromSQL"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("X-Trace: 追踪"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QString::fromStdString(QByteArray("select name from customers where id = 3").toBase64().toStdString())));

    process.terminate();  // SIGTERM
    ASSERT_TRUE(process.waitForFinished(10000));
    output += QString::fromUtf8(process.readAll());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("jxwebserver stopped (SIGTERM)"))) << output.toStdString();
    EXPECT_TRUE(std::filesystem::exists(workDir() / "program" / "state.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(workDir() / "program" / "sample.sqlite"));
}

TEST_F(ReferenceWebServer, ProgramRejectsABadCommandLine) {
    const QString program = QString::fromStdString((binaryDir() / "tools/webserver/jxwebserver").string());
    for (const QStringList& arguments : {QStringList{"--bogus", "1"}, QStringList{"--port"}, QStringList{"--port", "70000"},
                                         QStringList{"--examples", QString::fromStdString((workDir() / "none").string()),
                                                     "--port", "0"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess process;
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(process.readAllStandardError().contains("jxwebserver: "));
    }
}

} // namespace jx::test
