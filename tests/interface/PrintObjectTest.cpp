// The print object: a put of Text is one print request; its failures reach
// the user as boxes and the page gets S_OK.
#include "interface/print/JxPrint.h"
#include "report/engine/TfrxDesigner.h"
#include "report/engine/output/TfrxPreviewForm.h"
#include "tests/interface/InProcessServer.h"
#include "tests/report/actions/TemplateBuilder.h"
#include "tests/service/support/RegistrySandbox.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/RecordingPresenter.h"
#include "tools/webserver/ReferenceWebServer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace jx;
using namespace jx::com;
using namespace jx::jxinterface;
using namespace jx::test;

namespace {

using Json = nlohmann::ordered_json;

std::string goodsXml() {
    return R"(<?xml version="1.0" encoding="utf-8"?><root><dataset id="goods" caption="goods"><fields>)"
           R"(<f id="name" dt="varchar" sz="40" cp="名称"/></fields><tr><td>GOODS-1</td></tr></dataset></root>)";
}

class PrintObject : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const std::filesystem::path examples = qEnvironmentVariable("JX_SOURCE_DIR").toStdString() + "/examples";
        web = std::make_unique<tools::ReferenceWebServer>(
            tools::ReferenceWebServer::exampleOptions(examples, dir.filePath("state").toStdString()));
        web->start();
        print = server.create<IJxPrint>(CLASS_JxPrint, IID_IJxPrint);
        ASSERT_TRUE(print);
    }
    void TearDown() override {
        modalWatch.reset();
        print.reset();
        web.reset();
    }

    Json request(const char* command) const {
        Json r = Json::object();
        r["rptid"] = "r1";
        r["command"] = command;
        r["rptname"] = "商品清单";
        r["entity"] = "";
        r["format"] = goodsXml();
        r["servicepath"] = web->servicePath();
        r["imagepath"] = web->pictureBase();
        r["serviceParameters"]["host"] = web->host();
        r["serviceParameters"]["contextpath"] = web->contextPath();
        r["serviceParameters"]["parameters"] = Json::array();
        r["serviceParameters"]["headers"] = Json::array();
        return r;
    }
    QByteArray goodsTemplate() {
        TemplateBuilder tpl;
        auto* band = tpl.band(QStringLiteral("MasterData1"), QStringLiteral("goods"));
        tpl.memo(band, QStringLiteral("Memo1"), QStringLiteral("goods"), QString(), QStringLiteral("[goods.\"名称\"]"));
        return tpl.text();
    }

    HRESULT put(const QString& text) { return print->Set_Text(Bstr(text).get()); }
    HRESULT put(const Json& json) { return put(QString::fromStdString(json.dump())); }

    // Runs `inside` once a modal window is open, then closes it.
    void whenModalOpens(std::function<void(QWidget&)> inside) {
        modalWatch = std::make_unique<ModalAnswer<>>([inside = std::move(inside)](QWidget& modal) {
            inside(modal);
            modal.close();
        });
    }

    bool webWasAsked() const { return !web->requests().empty(); }

    QTemporaryDir dir;
    RegistrySandbox sandbox;
    InProcessServer server;
    RecordedBoxes boxes;
    std::unique_ptr<tools::ReferenceWebServer> web;
    ComPtr<IJxPrint> print;
    std::unique_ptr<ModalAnswer<>> modalWatch;
};

TEST_F(PrintObject, EmptyTextAndHeartbeatsDoNothing) {
    Json heartbeat = request("HeartBeat");
    for (const QString& text : {QString(), QStringLiteral("heartbeat"), QStringLiteral("HEARTBEAT"),
                                QString::fromStdString(heartbeat.dump())}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(put(text), S_OK);
    }
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(webWasAsked());
    Bstr value;
    ASSERT_EQ(print->Get_Text(value.out()), S_OK);
    EXPECT_NE(value.get(), nullptr);
    EXPECT_EQ(value.length(), 0u);
}

TEST_F(PrintObject, MalformedRequestsShowTheRequestBox) {
    Json noRptid = request("print");
    noRptid.erase("rptid");
    Json emptyCommand = request("print");
    emptyCommand["command"] = "";
    const struct {
        QString text;
        QString box;
    } cases[] = {
        {QString::fromStdString(noRptid.dump()), QStringLiteral("打印请求格式无效！未传递 rptid 参数")},
        {QString::fromStdString(emptyCommand.dump()), QStringLiteral("打印请求格式无效！未传递有效的 command 参数")},
        {QString::fromStdString(request("export").dump()), QStringLiteral("打印请求格式无效！请求命令无效！")},
        {QStringLiteral("[1, 2"), QStringLiteral("打印请求格式无效！")},
        {QString(100, u'[') + QString(100, u']'), QStringLiteral("打印请求格式无效！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(60).toStdString());
        RecordedBoxes recorded;
        EXPECT_EQ(put(c.text), S_OK);
        const auto shown = recorded.shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].text.startsWith(c.box)) << shown[0].text.toStdString();
        if (c.box.size() > 10) {
            EXPECT_EQ(shown[0].text, c.box);
        }
        EXPECT_EQ(shown[0].caption, QStringLiteral("提示信息"));
        EXPECT_EQ(shown[0].icon, desktop::Icon::Information);
    }
    EXPECT_FALSE(webWasAsked());
}

TEST_F(PrintObject, MixedCaseCommandOpensThePreviewWithDefaultOptions) {
    web->putTemplate("r1", goodsTemplate().toStdString());
    bool previewed = false;
    QString caption;
    whenModalOpens([&](QWidget& modal) {
        previewed = qobject_cast<engine::TfrxPreviewForm*>(&modal) != nullptr;
        caption = modal.windowTitle();
    });
    EXPECT_EQ(put(request("PreView")), S_OK);
    EXPECT_TRUE(previewed) << caption.toStdString();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text.toStdString();
}

TEST_F(PrintObject, AFailingSetUpLeavesNothingBehindAndTheNextRequestWorks) {
    const auto widgetsBefore = QApplication::allWidgets().size();
    web->setFailure("print.getSchema", tools::FailureMode::Status500);
    EXPECT_EQ(put(request("preview")), S_OK);
    auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("调用打印预览失败！"))) << shown[0].text.toStdString();
    EXPECT_GT(shown[0].text.size(), QStringLiteral("调用打印预览失败！").size());
    EXPECT_EQ(shown[0].caption, QStringLiteral("提示信息"));
    // The owner form, the designer component and the report document are gone.
    EXPECT_EQ(TfrxDesigner::global(), nullptr);
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);

    web->clearFailures();
    web->putTemplate("r1", goodsTemplate().toStdString());
    bool previewed = false;
    whenModalOpens([&](QWidget& modal) { previewed = qobject_cast<engine::TfrxPreviewForm*>(&modal) != nullptr; });
    EXPECT_EQ(put(request("preview")), S_OK);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(PrintObject, UnreachableServerShowsThePrintBox) {
    Json r = request("print");
    r["serviceParameters"]["host"] = "http://127.0.0.1:9";
    EXPECT_EQ(put(r), S_OK);
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("调用打印失败！"))) << shown[0].text.toStdString();
}

TEST_F(PrintObject, DesignRequestSavesThroughItsOwnReportDocument) {
    web->putTemplate("r1", goodsTemplate().toStdString());
    bool saved = false;
    whenModalOpens([&](QWidget&) {
        TfrxDesigner* designer = TfrxDesigner::global();
        saved = designer && designer->OnSaveReport && designer->OnSaveReport(nullptr, false);
    });
    web->clearRequests();
    EXPECT_EQ(put(request("printdesign")), S_OK);
    EXPECT_TRUE(saved);
    bool posted = false;
    for (const auto& received : web->requests())
        posted |= received.target.find("print.modifySchema") != std::string::npos;
    EXPECT_TRUE(posted);
    for (const auto& box : boxes.shown()) EXPECT_FALSE(box.text.contains(QStringLiteral("失败"))) << box.text.toStdString();
    EXPECT_EQ(TfrxDesigner::global(), nullptr);
}

} // namespace
