// The jxwebserver program: starts with the examples, prints its address and
// every request, stops on SIGTERM.
#include <QProcess>
#include <QRegularExpression>

#include "tests/tools/webserver/WebServerFixture.h"
#include "tools/webserver/SampleCatalog.h"

namespace jx::test {

namespace {

// Reads the program's output into `output` until `pattern` matches it.
QRegularExpressionMatch readUntil(QProcess& process, const QRegularExpression& pattern, QString& output) {
    QRegularExpressionMatch match;
    while (!(match = pattern.match(output)).hasMatch() && process.waitForReadyRead(10000))
        output += QString::fromUtf8(process.readAll());
    return match;
}

} // namespace

TEST_F(ReferenceWebServer, ProgramServesTheExamplesAndPrintsEveryRequest) {
    const QString program = QString::fromStdString((binaryDir() / "tools/webserver/jxwebserver").string());
    const QString data = QString::fromStdString((workDir() / "program").string());

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {"--port", "0", "--examples", QString::fromStdString(examplesDir().string()), "--data", data});
    ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();

    QString output;
    const QRegularExpressionMatch match = readUntil(
        process, QRegularExpression(QStringLiteral("servicepath: (http://127\\.0\\.0\\.1:\\d+/jx/formservice\\?from=print)")),
        output);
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

TEST_F(ReferenceWebServer, ProgramSaysWhatIsWrongWithABadCommandLine) {
    const QString program = QString::fromStdString((binaryDir() / "tools/webserver/jxwebserver").string());
    const std::pair<QStringList, QString> cases[] = {
        {{"--bogus", "1"}, "unknown option --bogus"},
        {{"--port"}, "missing value after --port"},
        {{"--port", "70000"}, "--port needs a port number from 0 to 65535, not \"70000\""},
        {{"--port", "abc"}, "--port needs a port number from 0 to 65535, not \"abc\""},
        {{"--port", "-1"}, "--port needs a port number from 0 to 65535, not \"-1\""},
        {{"--port", "99999999999999999999"}, "not \"99999999999999999999\""},
        {{"--port", "0", "--print-port", "0"}, "--print-port needs a port number from 1 to 65535, not \"0\""},
        {{"--examples", QString::fromStdString((workDir() / "none").string()), "--port", "0"}, "jxwebserver: "},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess process;
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 1);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(error.startsWith(QStringLiteral("jxwebserver: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(message)) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("stoul"))) << error.toStdString();
    }
}

TEST_F(ReferenceWebServer, ProgramServesTheStartPageAndMasksCredentialsInItsLog) {
    const QString program = QString::fromStdString((binaryDir() / "tools/webserver/jxwebserver").string());
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {"--port", "0", "--examples", QString::fromStdString(examplesDir().string()), "--print-port",
                            "18999"});
    ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();
    QString output;
    const QRegularExpressionMatch match = readUntil(
        process,
        QRegularExpression(QStringLiteral(
            "start page:  (http://127\\.0\\.0\\.1:\\d+)/jx/ \\(print requests to JxPrint on port 18999\\)")),
        output);
    ASSERT_TRUE(match.hasMatch()) << output.toStdString();
    const std::string host = match.captured(1).toStdString();

    const HttpResult page = httpCall({"GET", host + "/jx/", {}, {"Cookie: JSESSIONID=S3CR3T; theme=blue",
                                                                 "Authorization: Basic dXNlcjpTM0NSM1Q="}, false});
    ASSERT_EQ(page.status, 200) << page.error;
    EXPECT_NE(page.body.find("http://127.0.0.1:18999/jxwebsocket.js"), std::string::npos);
    // Every sample of the catalog is listed, and its template is stored.
    for (const tools::SampleFiles& sample : tools::ReadSampleCatalog(examplesDir() / "webserver" / "samples.json")) {
        EXPECT_NE(page.body.find("<td>" + sample.rptid + "</td>"), std::string::npos) << sample.rptid;
        const HttpResult schema = httpPost(host + "/jx/formservice?service=print.getSchema",
                                           "{\"rptid\":\"" + sample.rptid + "\"}");
        EXPECT_EQ(schema.status, 200);
        EXPECT_GT(schema.body.size(), 100u) << sample.rptid;
    }

    while (!output.contains(QStringLiteral("Authorization:")) && process.waitForReadyRead(10000))
        output += QString::fromUtf8(process.readAll());
    EXPECT_TRUE(output.contains(QStringLiteral("Cookie: JSESSIONID=***; theme=***"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Authorization: Basic ***"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("S3CR3T")));
    EXPECT_FALSE(output.contains(QStringLiteral("dXNlcjpTM0NSM1Q=")));
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(10000));
}

} // namespace jx::test
