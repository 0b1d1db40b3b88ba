// The request the tool sends: the example request with the template packed
// into "entity", the data set into "format" and the web address filled in.
#include "tools/sendrequest/PrintRequestFile.h"

#include "platform/core/Exception.h"
#include "report/TemplateText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using jx::tools::BuildPrintRequest;
using Json = nlohmann::ordered_json;

namespace {

QString example(const char* name) {
    return QDir(qEnvironmentVariable("JX_SOURCE_DIR")).filePath(QStringLiteral("examples/mainjob/") + QLatin1String(name));
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PrintRequestFile, ExampleRequestCarriesTemplateDataAndWebAddress) {
    const QString text = BuildPrintRequest(
        {example("request.json"), example("template.xml"), example("goods.xml"), QStringLiteral("http://127.0.0.1:4711")});
    const Json request = Json::parse(text.toStdString());
    EXPECT_EQ(request["rptid"], "mainjob-goods");
    EXPECT_EQ(request["command"], "print");
    // Members keep the order of the file.
    EXPECT_EQ(request.begin().key(), "rptid");
    EXPECT_EQ(request["servicepath"], "http://127.0.0.1:4711/jx/formservice?from=print");
    EXPECT_EQ(request["imagepath"], "http://127.0.0.1:4711/jx/pictures/");
    EXPECT_EQ(request["serviceParameters"]["host"], "http://127.0.0.1:4711");
    EXPECT_EQ(jx::TemplateText::decode(QByteArray::fromStdString(request["entity"].get<std::string>())),
              contents(example("template.xml")));
    EXPECT_EQ(QByteArray::fromStdString(request["format"].get<std::string>()), contents(example("goods.xml")));
}

TEST(PrintRequestFile, WithoutTemplateOrDataTheRequestStaysAsWritten) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("r.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"rptid":"7","command":"preview","entity":"kept","list":["${web}/a","x${web}${web}"]})");
    file.close();
    const Json request = Json::parse(BuildPrintRequest({file.fileName(), {}, {}, QStringLiteral("http://h:1")}).toStdString());
    EXPECT_EQ(request["entity"], "kept");
    EXPECT_EQ(request["list"], Json::array({"http://h:1/a", "xhttp://h:1http://h:1"}));
}

TEST(PrintRequestFile, UnreadableOrNonObjectFilesAreRefused) {
    QTemporaryDir dir;
    const QString array = dir.filePath(QStringLiteral("array.json"));
    QFile file(array);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[1,2]");
    file.close();
    const struct {
        QString request, templ;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.json")), {}},
        {array, {}},
        {example("request.json"), dir.filePath(QStringLiteral("missing.xml"))},
    };
    for (const auto& c : cases)
        EXPECT_THROW(BuildPrintRequest({c.request, c.templ, {}, {}}), jx::Exception) << c.request.toStdString();
}

TEST(PrintRequestFile, ACommandGivenReplacesTheRequestFilesOne) {
    const struct {
        const char* command;
        const char* sent;
    } cases[] = {{"preview", "preview"}, {"printdesign", "printdesign"}, {"PRINT", "PRINT"}, {"", "print"}};
    for (const auto& c : cases) {
        const Json request = Json::parse(BuildPrintRequest({example("request.json"), {}, {}, QStringLiteral("http://h:1"),
                                                            QString::fromUtf8(c.command)})
                                             .toStdString());
        EXPECT_EQ(request["command"], c.sent) << c.command;
        // Everything else stays as written.
        EXPECT_EQ(request["rptid"], "mainjob-goods");
        EXPECT_EQ(request.begin().key(), "rptid");
    }
}
