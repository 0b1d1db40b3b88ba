// A large print request from a client that cuts messages into 512 KiB
// frames (Qt's client does), with every cut inside a Chinese character: the
// service takes it whole and prints every row.
#include "tests/service/requests/PrintClients.h"

#include "service/requests/PrintRequestServer.h"
#include "tests/report/actions/TemplateBuilder.h"
#include "tests/support/PrintedOutput.h"
#include "tests/support/RecordingPresenter.h"
#include "tools/webserver/ReferenceWebServer.h"

#include "platform/core/Exception.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace jx::test {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kRows = 10000;
constexpr qsizetype kFrameBytes = 512 * 1024;

// Goods with a plain name (printed) and a Chinese note (not printed) that
// makes most bytes of the request parts of three-byte characters.
std::string goodsXml(int rows) {
    std::string xml = R"(<?xml version="1.0" encoding="utf-8"?><root><dataset id="goods" caption="goods"><fields>)"
                      R"(<f id="name" dt="varchar" sz="40" cp="名称"/><f id="note" dt="varchar" sz="200" cp="说明"/>)"
                      R"(</fields>)";
    for (int i = 1; i <= rows; ++i)
        xml += "<tr><td>GOODS-" + std::to_string(i) + "</td><td>销售单商品名称规格型号计量单位数量单价金额税率备注说明</td></tr>";
    return xml + "</dataset></root>";
}

// Whether every frame boundary of the UTF-8 text falls inside a character.
bool everyCutInsideACharacter(const QByteArray& wire) {
    for (qsizetype cut = kFrameBytes; cut < wire.size(); cut += kFrameBytes)
        if ((quint8(wire[cut]) & 0xC0) != 0x80) return false;
    return true;
}

class LargeRequestOverWebSocket : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("JX_FLASH_POLICY_PORT", "0");
        previousFolder = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const std::filesystem::path examples = qEnvironmentVariable("JX_SOURCE_DIR").toStdString() + "/examples";
        auto options = tools::ReferenceWebServer::exampleOptions(examples, dir.filePath("state").toStdString());
        options.contextPath = "/jx";
        web = std::make_unique<tools::ReferenceWebServer>(options);
        web->start();
    }
    void TearDown() override {
        window.reset();
        web.reset();
        qunsetenv("JX_FLASH_POLICY_PORT");
        QDir::setCurrent(previousFolder);
    }

    QTemporaryDir dir;
    QString previousFolder;
    RecordedBoxes boxes;
    std::unique_ptr<tools::ReferenceWebServer> web;
    std::unique_ptr<QObject> window = std::make_unique<QObject>();
};

TEST_F(LargeRequestOverWebSocket, TenThousandRowsInFramesCutInsideCharactersArriveWholeAndPrint) {
    if (!HaveDefaultPrinter()) GTEST_SKIP() << "no default printer";
    auto* requests = new service::PrintRequestServer(service::RequestStyle::BrowserShell, window.get());
    requests->sgcWebSocketServer1().settings().logFileName = dir.filePath(QStringLiteral("websocket.log"));
    quint16 port = 0;
    for (int attempt = 0; attempt < 5 && port == 0; ++attempt) {
        try {
            const quint16 free = FreeLocalPort();
            requests->Start(QString::number(free));
            port = free;
        } catch (const Exception&) {
        }
    }
    ASSERT_NE(port, 0);

    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    TemplateBuilder tpl;
    auto* band = tpl.band(QStringLiteral("MasterData1"), QStringLiteral("goods"));
    tpl.memo(band, QStringLiteral("Memo1"), QStringLiteral("goods"), QString(), token + QStringLiteral(" [goods.\"名称\"]"));

    Json request = Json::object();
    request["rptid"] = "large";
    request["command"] = "print";
    request["rptname"] = "商品清单";
    request["pad"] = "";  // ahead of the rows, so that it moves the cuts
    request["entity"] = tpl.text().toStdString();
    request["format"] = goodsXml(kRows);
    request["servicepath"] = web->servicePath();
    request["imagepath"] = web->pictureBase();
    request["serviceParameters"]["host"] = web->host();
    request["serviceParameters"]["contextpath"] = web->contextPath();
    request["serviceParameters"]["parameters"] = Json::array();
    request["serviceParameters"]["headers"] = Json::array();
    // A blank pad moves the cuts until each falls inside a character.
    QString text;
    for (int pad = 0; pad < 1000; ++pad) {
        request["pad"] = std::string(std::size_t(pad), ' ');
        text = QString::fromStdString(request.dump());
        if (everyCutInsideACharacter(text.toUtf8())) break;
    }
    const QByteArray wire = text.toUtf8();
    ASSERT_GT(wire.size(), 2 * kFrameBytes);
    ASSERT_TRUE(everyCutInsideACharacter(wire));

    PrintClient page(port);
    ASSERT_TRUE(page.isConnected());
    ASSERT_EQ(page.socket().outgoingFrameSize(), quint64(kFrameBytes));
    const QDateTime started = QDateTime::currentDateTime();
    page.send(text);
    page.send(QStringLiteral(R"({"rptid":"after","command":"heartbeat"})"));
    // Messages are served one at a time: the answer comes once the print is done.
    ASSERT_TRUE(page.waitForReplies(1, 300000));
    EXPECT_EQ(page.replies(), QStringList{QStringLiteral("收到心跳")});
    EXPECT_TRUE(page.isConnected());
    for (const auto& box : boxes.shown()) ADD_FAILURE() << box.text.toStdString();

    const PrintedPdf printed = WaitForPrintedPdfHolding(
        {token, QStringLiteral("GOODS-1"), QStringLiteral("GOODS-5000"), QStringLiteral("GOODS-%1").arg(kRows)}, started);
    EXPECT_TRUE(printed.text.contains(QStringLiteral("GOODS-%1").arg(kRows))) << printed.path.toStdString();
}

} // namespace
} // namespace jx::test
