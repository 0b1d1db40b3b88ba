// The reference web server's start page in the browser shell window, as the
// main job shows it: the page reaches the window's print server through the
// server's own script client, and its print button prints the sample into
// a CUPS PDF.
#include "service/browser/ShellWebPage.h"
#include "service/config/NerovaIni.h"
#include "tests/service/browser/ShellFixture.h"
#include "tests/support/PrintedOutput.h"
#include "report/TemplateText.h"
#include "tools/webserver/ReferenceWebServer.h"
#include "tools/webserver/SampleCatalog.h"
#include "tools/webserver/SamplePage.h"

#include <QDateTime>
#include <QDir>
#include <QWebEngineView>

using namespace jx;
using namespace jx::service;

namespace {

class SamplePageInShell : public test::ShellFixture {
protected:
    void SetUp() override {
        const std::filesystem::path examples = QDir(qEnvironmentVariable("JX_SOURCE_DIR")).filePath("examples").toStdString();
        web_ = std::make_unique<tools::ReferenceWebServer>(
            tools::ReferenceWebServer::exampleOptions(examples, webData_.path().toStdString()));
        tools::SamplePage page;
        page.printPort = useFreePort();
        for (const tools::SampleFiles& sample : tools::ReadSampleCatalog(examples / "webserver" / "samples.json")) {
            web_->putTemplate(sample.rptid,
                              TemplateText::encode(QByteArray::fromStdString(sample.templateXml)).toStdString());
            page.samples.push_back({sample.rptid, sample.rptname, sample.data});
        }
        web_->setSamplePage(page);
        web_->start();
        address_ = QString::fromStdString(web_->host()) + QStringLiteral("/jx/");
        writeIni(kServerSection, kAddressKey, address_);
    }

    QString pageText(QWebEnginePage& page, const QString& id) {
        return runScript(page, QStringLiteral("document.getElementById('%1').textContent").arg(id)).toString();
    }

    QTemporaryDir webData_;
    std::unique_ptr<tools::ReferenceWebServer> web_;
    QString address_;
};

TEST_F(SamplePageInShell, APrintButtonPressedInThePagePrintsTheSample) {
    ASSERT_TRUE(test::HaveDefaultPrinter());
    auto window = makeWindow({});
    showActive(*window);
    QWebEnginePage& page = *window->page();
    ASSERT_TRUE(waitFor([&] { return window->WebBrowser1()->url() == QUrl(address_) && !page.isLoading(); }));
    EXPECT_EQ(window->WebBrowser1()->title(), QStringLiteral("Nerova企业信息管理 - 报表示例"));
    // The page's client reached the window's own print server.
    ASSERT_TRUE(waitFor([&] { return pageText(page, QStringLiteral("state")).startsWith(QStringLiteral("已连接")); }))
        << pageText(page, QStringLiteral("state")).toStdString();
    EXPECT_EQ(runScript(page, QStringLiteral("document.querySelectorAll('button[data-command]').length")).toInt(), 6);

    const QDateTime pressed = QDateTime::currentDateTime();
    runScript(page, QStringLiteral("document.querySelector('button[data-rptid=\"sample-goods\"][data-command=\"print\"]')"
                                   ".click(); true"));
    const test::PrintedPdf pdf = test::WaitForPrintedPdfHolding(
        {QStringLiteral("G1003"), QStringLiteral("消毒凝胶"), QStringLiteral("169.00")}, pressed, true);
    EXPECT_FALSE(pdf.path.isEmpty()) << pdf.text.toStdString();
    // The template came from the web server (the request carried none) and
    // the print was recorded there.
    const auto requests = web_->requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const tools::ReceivedRequest& r) {
        return r.target.find("service=print.getSchema") != std::string::npos;
    }));
    EXPECT_TRUE(pageText(page, QStringLiteral("replies")).contains(QStringLiteral("> print sample-goods")));
    EXPECT_TRUE(boxTexts().empty());
}

} // namespace
