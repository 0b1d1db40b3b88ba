// The tray window's ways out: the browser shell window on demand, the close
// question, the tray menu, the tray icon's double-click, destruction.
#include "TrayWindowFixture.h"

#include "platform/core/Exception.h"
#include "service/config/NerovaIni.h"
#include "service/des/DesCheck.h"
#include "tests/service/requests/PrintClients.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

namespace jx::test {
namespace {

using service::TfrmMain;

bool canListenOn(quint16 port) {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, port);
}

class TrayWindowLife : public TrayWindowFixture {};

// While the browser shell window is open it holds the print ports; the tray
// window's server is stopped and starts again when it returns.
TEST_F(TrayWindowLife, GoOpensTheBrowserShellWindowAfterTheSetUpAndHandsItThePorts) {
    const quint16 port = writeFreePortIni();
    auto window = create();
    bool portFreeWhileOpen = false;
    bool trustedWhileOpen = false;
    onOpenBrowser = [&] {
        EXPECT_FALSE(window->requests().isActive());
        portFreeWhileOpen = canListenOn(port);
        for (const auto& row : RegistrySandbox::dump(HKEY_CURRENT_USER))
            trustedWhileOpen |= row.find("192.168.10.20") != std::string::npos;
        EXPECT_EQ(window->x(), -1000);
        EXPECT_EQ(window->size(), QSize(1, 1));
        EXPECT_TRUE(window->isVisible());
    };

    window->Edit1()->setText(QStringLiteral("   "));
    window->SpeedButton2()->click();
    EXPECT_EQ(browserOpened, 0);  // a blank address opens nothing

    window->Edit1()->setText(QStringLiteral(" http://192.168.10.20:8080/nerova/ "));
    window->SpeedButton2()->click();
    EXPECT_EQ(browserOpened, 1);
    EXPECT_TRUE(portFreeWhileOpen);
    EXPECT_TRUE(trustedWhileOpen);
    EXPECT_TRUE(window->requests().isActive());
    EXPECT_EQ(window->requests().listeningPorts().value(0), port);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(boxes.shown().empty());
}

// A set-up step that fails is logged, nothing is shown, the browser shell
// window opens all the same.
TEST_F(TrayWindowLife, FailedSetUpStepStillOpensTheBrowserShellWindow) {
    writeFreePortIni();
    auto window = create();
    const LogCapture capture;
    window->Edit1()->setText(QStringLiteral("http://x.\\Software\\Microsoft\\Windows.CurrentVersion/erp"));
    window->SpeedButton2()->click();
    EXPECT_EQ(browserOpened, 1);
    EXPECT_TRUE(boxes.shown().empty());
    const auto lines = capture.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind(LogLine("Error", QStringLiteral("添加信任站点失败！")), 0), 0u) << lines.front();
}

TEST_F(TrayWindowLife, ConfiguredAddressOpensTheBrowserShellWindowAtCreation) {
    const quint16 port = FreeLocalPort();
    writeIni("[服务器]\n地址= http://192.168.10.20/ \n[系统设置]\nWEBSOCKET端口=" + QByteArray::number(port) + "\n");
    bool stoppedWhileOpen = false;
    onOpenBrowser = [&] { stoppedWhileOpen = canListenOn(port); };
    auto window = create();
    EXPECT_EQ(browserOpened, 1);
    EXPECT_TRUE(stoppedWhileOpen);
    EXPECT_EQ(window->Edit1()->text(), QStringLiteral("http://192.168.10.20/"));
    EXPECT_FALSE(window->Timer2().isActive());
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(window->terminateRequested());
}

// A failing creation step is logged and shown; the later steps are skipped,
// the window exists all the same and its server serves.
TEST_F(TrayWindowLife, FailedCreationStepIsLoggedAndShown) {
    const quint16 port = FreeLocalPort();
    writeIni("[服务器]\n地址=http://192.168.10.20/\n[系统设置]\nWEBSOCKET端口=" + QByteArray::number(port) + "\n");
    onOpenBrowser = [] { throw Exception(QStringLiteral("浏览器窗口无法创建")); };
    const LogCapture capture;
    auto window = create();

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("开启前置服务失败！浏览器窗口无法创建"));
    EXPECT_EQ(boxes.shown()[0].caption, QCoreApplication::applicationName());
    EXPECT_EQ(boxes.shown()[0].icon, desktop::Icon::None);
    const auto lines = capture.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), LogLine("Error", QStringLiteral("Create：浏览器窗口无法创建"))),
              lines.end());
    EXPECT_EQ(terminated, 0);
    EXPECT_FALSE(window->Timer2().isActive());
    EXPECT_TRUE(window->requests().isActive());
    EXPECT_EQ(window->requests().listeningPorts().value(0), port);
}

TEST_F(TrayWindowLife, ClosingAsksFirst) {
    writeFreePortIni();
    auto window = create();
    window->show();

    boxes.recorder->answerWith(desktop::Answer::No);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(terminated, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const auto question = boxes.shown()[0];
    EXPECT_EQ(question.text, QStringLiteral("是否要退出前置服务！"));
    EXPECT_EQ(question.caption, QStringLiteral("提示"));
    EXPECT_EQ(question.icon, desktop::Icon::Question);
    EXPECT_EQ(question.buttons, desktop::Buttons::YesNo);

    boxes.recorder->answerWith(desktop::Answer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->TrayIcon1()->isVisible());
    EXPECT_EQ(terminated, 1);
}

TEST_F(TrayWindowLife, TrayMenuExitEndsWithoutAQuestion) {
    writeFreePortIni();
    auto window = create();
    window->show();
    QAction* exit = window->PopupMenu1()->findChild<QAction*>(QStringLiteral("N4"));
    ASSERT_NE(exit, nullptr);
    exit->trigger();
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(TrayWindowLife, DoubleClickOnTheIconBringsTheWindowBack) {
    writeFreePortIni();
    auto window = create();
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Timer2().isActive(); }, 3000));
    window->hide();
    window->TrayIcon1DblClick();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
}

TEST_F(TrayWindowLife, DestructionHidesTheIconAndStopsTheServer) {
    const quint16 port = writeFreePortIni();
    auto window = create();
    ASSERT_FALSE(canListenOn(port));
    QPointer<QSystemTrayIcon> icon = window->TrayIcon1();
    window.reset();
    EXPECT_TRUE(canListenOn(port));
    EXPECT_TRUE(icon.isNull());
}

// The hidden DES check uses the key of nerova.ini, or the built-in one.
TEST_F(TrayWindowLife, HiddenDesCheckShowsCipherTextAndItsBase64) {
    writeFreePortIni();
    auto window = create();
    window->Button3Click();
    const auto expected = service::RunDesCheck(service::kDefaultDesCheckKey);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, expected.cipherText);
    EXPECT_EQ(boxes.shown()[1].text, expected.base64);
    EXPECT_EQ(boxes.shown()[1].icon, desktop::Icon::None);
}

} // namespace
} // namespace jx::test
