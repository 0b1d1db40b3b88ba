// Script files drive the browser interface library through jxscript: a
// print request set as Text ends as a CUPS PDF.
#include "tests/platform/activex/LibraryFixtures.h"
#include "tests/service/support/RegistrySandbox.h"
#include "tests/support/PrintedOutput.h"
#include "tests/tools/jxscript/ScriptProcess.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

class JxInterFaceScript : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterComLibrary(QStringLiteral(JX_INTERFACE_LIBRARY))); }

    RegistrySandbox registry_;
    ScriptProcess script_;
};

QString scriptText(const QString& text) {
    const QByteArray quoted = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
}

TEST_F(JxInterFaceScript, TextPutPrintsTheRequestBeforeItReturns) {
    if (!HaveDefaultPrinter()) GTEST_SKIP() << "no default CUPS printer";
    const QString title = UniqueTitle(QStringLiteral("jxscript"));
    const QString text = QStringLiteral("脚本打印 ") + title;
    const QDateTime since = QDateTime::currentDateTime();
    const ScriptRun run = script_.run(QStringLiteral(R"(
        var printer = new ActiveXObject('jxinterface.JXPRINT');
        printer.Text = %1;
        print('handed over', JSON.stringify(printer.Text));
    )").arg(scriptText(PrintRequestFor(text, title))));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("handed over \"\"\n"));
    const PrintedPdf pdf = WaitForPrintedPdfHolding({text}, since);
    EXPECT_TRUE(pdf.text.contains(text)) << pdf.text.toStdString();
    RemovePrintedPdfs(title);
}

TEST_F(JxInterFaceScript, BoxesOfTheObjectsAreWrittenOutWithoutADisplay) {
    const ScriptRun run = script_.run(QStringLiteral(R"(
        var printer = new ActiveXObject('JxInterFace.JxPrint');
        printer.Text = '';
        printer.Text = 'HEARTBEAT';
        printer.Text = '{"command": "print"}';
        print('returned');
    )"));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("returned\n"));
    const QStringList boxes = run.err.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^box ")));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("box 提示信息|打印请求格式无效！未传递 rptid 参数")}) << run.err.toStdString();
}

} // namespace
} // namespace jx::test
