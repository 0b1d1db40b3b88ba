// A print request whose template asks in a dialog page, through the print
// service's handler: cancelled, it ends with the reply the service always
// gives and no failure box, and nothing is printed; answered, it prints
// what the user entered.
#include "DialogAnswers.h"

#include "report/TemplateText.h"
#include "report/engine/TfrxReport.h"
#include "tests/service/requests/RequestServerFixture.h"
#include "tests/support/PrintedOutput.h"
#include "tools/webserver/ReferenceWebServer.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <nlohmann/json.hpp>

namespace jx::test {
namespace {

using service::RequestStyle;
using Json = nlohmann::ordered_json;

// The order template, its script marking the print for counting (SetID),
// so that a print that starts reaches the web server.
QByteArray orderTemplateText() {
    TfrxReport report(nullptr);
    report.LoadFromFile(QDir(QStringLiteral(JX_DIALOG_FIXTURES)).filePath(QStringLiteral("order.fr3")));
    report.ScriptText.replace(QStringLiteral("begin\r\n\r\nend."), QStringLiteral("begin\r\n  SetID('order-1', 'r1', 'rule-1');\r\nend."));
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    report.SaveToStream(stream);
    return TemplateText::encode(stream.data());
}

class DialogRequests : public RequestServerFixture, public ::testing::WithParamInterface<RequestStyle> {
protected:
    void SetUp() override {
        RequestServerFixture::SetUp();
        const std::filesystem::path examples = qEnvironmentVariable("JX_SOURCE_DIR").toStdString() + "/examples";
        web = std::make_unique<tools::ReferenceWebServer>(
            tools::ReferenceWebServer::exampleOptions(examples, dir.filePath("state").toStdString()));
        web->start();
    }
    void TearDown() override {
        RequestServerFixture::TearDown();
        web.reset();
    }

    QString printRequest() const {
        Json r = Json::object();
        r["rptid"] = "r1";
        r["command"] = "print";
        r["entity"] = orderTemplateText().toStdString();
        r["format"] = "";
        r["servicepath"] = web->servicePath();
        r["imagepath"] = web->pictureBase();
        r["serviceParameters"]["host"] = web->host();
        r["serviceParameters"]["contextpath"] = web->contextPath();
        r["serviceParameters"]["parameters"] = Json::array();
        r["serviceParameters"]["headers"] = Json::array();
        return QString::fromStdString(r.dump());
    }

    int printsCounted() const {
        int count = 0;
        for (const auto& received : web->requests()) count += received.target.find("print.addPrinter") != std::string::npos;
        return count;
    }

    std::unique_ptr<tools::ReferenceWebServer> web;
};

TEST_P(DialogRequests, ACancelledDialogEndsWithTheUsualReplyAndPrintsNothing) {
    const RequestStyle style = GetParam();
    startServer(style);
    DialogAnswers answers({[](QWidget& form) {
        DialogAnswers::Type(form.findChild<QLineEdit*>(QStringLiteral("Edit1")), QStringLiteral("取消的"));
        form.findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
    }});
    const Served served = serve(printRequest());

    EXPECT_EQ(answers.titles(), QStringList{QStringLiteral("打印条件")});
    // The tray window answers every request it served; the browser window none.
    EXPECT_EQ(served.replies, style == RequestStyle::TrayService ? QStringList{QStringLiteral("收到")} : QStringList());
    // No failure box: the tray window's echo of the frame is its only box.
    EXPECT_EQ(served.boxes.size(), style == RequestStyle::TrayService ? 1u : 0u);
    for (const auto& box : served.boxes) EXPECT_FALSE(box.text.startsWith(QStringLiteral("调用打印失败"))) << box.text.toStdString();
    for (const std::string& line : served.log) EXPECT_EQ(line.find("[Error]"), std::string::npos) << line;
    EXPECT_EQ(printsCounted(), 0);
}

INSTANTIATE_TEST_SUITE_P(Styles, DialogRequests, ::testing::Values(RequestStyle::BrowserShell, RequestStyle::TrayService),
                         [](const ::testing::TestParamInfo<RequestStyle>& info) {
                             return info.param == RequestStyle::TrayService ? std::string("Tray") : std::string("Browser");
                         });

TEST_F(DialogRequests, AnAnsweredDialogPrintsWhatTheUserEntered) {
    if (!HaveDefaultPrinter()) GTEST_SKIP() << "no CUPS default printer";
    startServer(RequestStyle::BrowserShell);
    // Digits: they come back from the PDF's text layer whatever font draws them.
    const QString token = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
    const QDateTime started = QDateTime::currentDateTime();
    QString typed;
    DialogAnswers answers({[&](QWidget& form) {
        auto* edit = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        DialogAnswers::Type(edit, token);
        typed = edit->text();
        form.findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    }});
    const Served served = serve(printRequest());

    EXPECT_EQ(typed, token);
    EXPECT_TRUE(served.boxes.empty()) << served.boxes.front().text.toStdString();
    EXPECT_EQ(printsCounted(), 1);
    EXPECT_TRUE(WaitForPrintedPdfHolding({token}, started).text.contains(token));
}

} // namespace
} // namespace jx::test
