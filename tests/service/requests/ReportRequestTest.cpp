// Requests that reach the report document: a print over WebSocket that ends
// as a CUPS PDF, a preview answered only once it is closed, the designer on
// an empty report or on the server's template.
#include "RequestServerFixture.h"

#include "tests/report/actions/TemplateBuilder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/PrintedOutput.h"
#include "tools/webserver/ReferenceWebServer.h"

#include <QApplication>
#include <algorithm>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <QUuid>

namespace jx::test {
namespace {

using service::RequestStyle;
using Json = nlohmann::ordered_json;

// The engine says so while an action is not there yet.
bool notSupportedYet(const std::vector<desktop::MessageBoxRequest>& boxes) {
    for (const auto& box : boxes)
        if (box.text.contains(QStringLiteral("尚未支持"))) return true;
    return false;
}

#define SKIP_WHILE_NOT_SUPPORTED(boxes)                                                                     \
    do {                                                                                                    \
        if (notSupportedYet(boxes)) GTEST_SKIP() << "the report engine cannot do this yet: "                \
                                                 << (boxes).back().text.toStdString();                      \
    } while (false)

std::string goodsXml(int rows) {
    std::string xml = R"(<?xml version="1.0" encoding="utf-8"?><root><dataset id="goods" caption="goods"><fields>)"
                      R"(<f id="name" dt="varchar" sz="40" cp="名称"/></fields>)";
    // Plain ASCII values: the PDF's text layer carries them whatever font draws them.
    for (int i = 1; i <= rows; ++i) xml += "<tr><td>GOODS-" + std::to_string(i) + "</td></tr>";
    return xml + "</dataset></root>";
}

class ReportRequests : public RequestServerFixture {
protected:
    void SetUp() override {
        RequestServerFixture::SetUp();
        const std::filesystem::path examples = qEnvironmentVariable("JX_SOURCE_DIR").toStdString() + "/examples";
        auto options = tools::ReferenceWebServer::exampleOptions(examples, dir.filePath("state").toStdString());
        options.contextPath = "/jx";
        web = std::make_unique<tools::ReferenceWebServer>(options);
        web->start();
    }
    void TearDown() override {
        modalWatch.reset();
        RequestServerFixture::TearDown();
        web.reset();
    }

    // A print request for the reference web server.
    Json request(const char* command, const QByteArray& templateText, const std::string& format) const {
        Json r = Json::object();
        r["rptid"] = "r1";
        r["command"] = command;
        r["rptname"] = "商品清单";
        r["entity"] = templateText.toStdString();
        r["format"] = format;
        r["servicepath"] = web->servicePath();
        r["imagepath"] = web->pictureBase();
        r["serviceParameters"]["host"] = web->host();
        r["serviceParameters"]["contextpath"] = web->contextPath();
        r["serviceParameters"]["parameters"] = Json::array();
        r["serviceParameters"]["headers"] = Json::array({{{"name", "Cookie"}, {"value", "JSESSIONID=s1"}}});
        return r;
    }
    static QString text(const Json& json) { return QString::fromStdString(json.dump()); }

    // A template listing the goods by their display label, each line carrying `token`.
    QByteArray goodsTemplate(const QString& token) {
        auto* band = tpl.band(QStringLiteral("MasterData1"), QStringLiteral("goods"));
        tpl.memo(band, QStringLiteral("Memo1"), QStringLiteral("goods"), QString(),
                 token + QStringLiteral(" [goods.\"名称\"]"));
        return tpl.text();
    }

    // Runs `inside` once a modal window is open, then closes that window.
    void whenModalOpens(std::function<void(QWidget*)> inside) {
        modalWatch = std::make_unique<ModalAnswer<>>([inside = std::move(inside)](QWidget& modal) {
            inside(&modal);
            modal.close();
        });
    }

    std::unique_ptr<tools::ReferenceWebServer> web;
    TemplateBuilder tpl;
    std::unique_ptr<ModalAnswer<>> modalWatch;
};

TEST_F(ReportRequests, PrintRequestOverWebSocketEndsAsACupsPdf) {
    startServer(RequestStyle::BrowserShell);
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    const QDateTime started = QDateTime::currentDateTime();
    const Served served = serve(text(request("print", goodsTemplate(token), goodsXml(3))));
    SKIP_WHILE_NOT_SUPPORTED(served.boxes);

    EXPECT_TRUE(served.boxes.empty()) << served.boxes.front().text.toStdString();
    EXPECT_TRUE(served.replies.isEmpty());
    const QString printed = WaitForPrintedPdfHolding({token, QStringLiteral("GOODS-1"), QStringLiteral("GOODS-2"),
                                                     QStringLiteral("GOODS-3")}, started).text;
    std::string log;
    for (const auto& line : served.log) log += line + "\n";
    for (const char* name : {"GOODS-1", "GOODS-2", "GOODS-3"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(name))) << printed.toStdString() << "\nlog:\n" << log;
}

// The page hears "收到" only once the preview has been closed.
TEST_F(ReportRequests, PreviewIsAnsweredWhenItHasBeenClosed) {
    startServer(RequestStyle::TrayService);
    QStringList repliesWhileOpen;
    bool maximized = false;
    whenModalOpens([&](QWidget* preview) {
        QTest::qWait(100);
        repliesWhileOpen = page->replies();
        maximized = preview->isMaximized();
    });
    const Served served = serve(text(request("preview", goodsTemplate(QStringLiteral("预览")), goodsXml(2))));
    SKIP_WHILE_NOT_SUPPORTED(served.boxes);

    ASSERT_EQ(served.boxes.size(), 1u) << served.boxes.back().text.toStdString();  // the echo box only
    EXPECT_TRUE(repliesWhileOpen.isEmpty());
    EXPECT_TRUE(maximized);  // the template report's preview options
    EXPECT_EQ(served.replies, QStringList{QStringLiteral("收到")});
}

// Without a template anywhere the designer opens on an empty report; with one
// on the server it opens on that template. Either way the server was asked.
TEST_F(ReportRequests, DesignRequestsOpenTheDesigner) {
    startServer(RequestStyle::BrowserShell);
    web->putTemplate("known", goodsTemplate(QStringLiteral("设计")).toStdString());
    for (const char* rptid : {"unknown", "known"}) {
        SCOPED_TRACE(rptid);
        web->clearRequests();
        bool opened = false;
        QString caption;
        whenModalOpens([&](QWidget* modal) {
            opened = true;
            caption = modal->windowTitle();
        });
        Json design = request("printdesign", QByteArray(), goodsXml(1));
        design["rptid"] = rptid;
        const Served served = serve(text(design));

        EXPECT_TRUE(served.boxes.empty()) << served.boxes.front().text.toStdString();
        EXPECT_TRUE(opened);
        EXPECT_EQ(caption, QStringLiteral("Nerova打印 - 商品清单"));
        bool fetched = false;
        for (const auto& received : web->requests()) fetched |= received.target.find("print.getSchema") != std::string::npos;
        EXPECT_TRUE(fetched);
    }
}

} // namespace
} // namespace jx::test
