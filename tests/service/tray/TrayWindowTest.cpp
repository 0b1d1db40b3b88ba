// The tray service window: creation, its controls, the server's start and
// stop, the port texts it refuses and nerova.ini written as it is typed.
#include "TrayWindowFixture.h"

#include "platform/fonts/WindowsFontAliases.h"
#include "service/config/NerovaIni.h"
#include "service/resources/ProgramIcon.h"
#include "service/setup/ProgramLocation.h"
#include "service/setup/RegistryPaths.h"
#include "tests/service/requests/PrintClients.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>

namespace jx::test {
namespace {

using service::TfrmMain;

bool accepts(quint16 port) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return probe.waitForConnected(3000);
}

class TrayWindow : public TrayWindowFixture {};

TEST_F(TrayWindow, CreationStartsTheServerAndLeavesOnlyTheTrayIcon) {
    const quint16 port = writeFreePortIni();
    auto window = create();

    EXPECT_EQ(window->edtPort()->text(), QString::number(port));
    EXPECT_EQ(window->Edit1()->text(), QString());
    EXPECT_TRUE(window->requests().isActive());
    EXPECT_EQ(window->requests().listeningPorts().value(0), port);
    EXPECT_TRUE(accepts(port));
    EXPECT_EQ(window->btnOpen()->text(), QStringLiteral("停止"));
    EXPECT_EQ(window->balloonText(), QStringLiteral("前置服务启动完成"));
    EXPECT_TRUE(window->TrayIcon1()->isVisible());
    EXPECT_FALSE(window->TrayIcon1()->icon().isNull());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(browserOpened, 0);

    // The autostart entry and the browser feature values of the program.
    const auto machine = RegistrySandbox::dump(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(machine, (std::vector<std::string>{RegistrySandbox::row(service::kRunKey, QStringLiteral("Jxprint"),
                                                                      programFolder() + QStringLiteral("/JxPrint"))}));
    const auto user = RegistrySandbox::dump(HKEY_CURRENT_USER);
    EXPECT_NE(std::find(user.begin(), user.end(),
                        RegistrySandbox::row(service::kBrowserEmulationKey,
                                             service::ExecutableFileName(service::RunningExecutablePath()), 10000)),
              user.end());

    // Once the message loop runs the window goes away, into the tray where
    // there is one, to the taskbar where there is none.
    EXPECT_TRUE(window->Timer2().isActive());
    window->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->Timer2().isActive(); }, 3000));
    EXPECT_TRUE(window->isMinimized());
    EXPECT_EQ(window->isHidden(), QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_EQ(terminated, 0);
}

// No nerova.ini: the default port, no address. With that port taken the
// start fails and says so; the icon still appears, so the window stays
// reachable.
TEST_F(TrayWindow, FailedStartAtCreationKeepsTheTrayIconReachable) {
    QTcpServer holder;
    (void)holder.listen(QHostAddress::LocalHost, 8881);  // or someone else holds it
    const LogCapture capture;
    auto window = create();

    EXPECT_EQ(window->edtPort()->text(), QStringLiteral("8881"));
    EXPECT_EQ(window->Edit1()->text(), QString());
    EXPECT_FALSE(window->requests().isActive());
    EXPECT_EQ(window->btnOpen()->text(), QStringLiteral("启动"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const auto box = boxes.shown()[0];
    ASSERT_TRUE(box.text.startsWith(QStringLiteral("启动服务失败！"))) << box.text.toStdString();
    EXPECT_EQ(box.caption, QStringLiteral("提示信息"));
    EXPECT_EQ(box.icon, desktop::Icon::Information);
    EXPECT_EQ(capture.lines(),
              std::vector<std::string>{LogLine("Error", box.text.mid(QStringLiteral("启动服务失败！").size()))});
    EXPECT_FALSE(window->TrayIcon1()->isVisible());
    // Nothing changed in the edits, so nothing was written.
    EXPECT_FALSE(QFileInfo::exists(iniPath()));

    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->Timer2().isActive(); }, 3000));
    EXPECT_TRUE(window->TrayIcon1()->isVisible());
}

TEST_F(TrayWindow, ControlsTextsAndTabOrder) {
    writeFreePortIni();
    auto window = create();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Nerova前置服务 V1.2"));
    EXPECT_EQ(window->size(), QSize(552, 197));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);

    const std::pair<const char*, const char*> labels[] = {
        {"Label2", "打印设置"}, {"Label1", "服务端口："}, {"Label3", "主页设置"}, {"Label5", "首页地址："}};
    for (const auto& [name, text] : labels) {
        auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), QString::fromUtf8(text));
    }
    EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("Label4"))->text().isEmpty());
    EXPECT_EQ(window->edtPort()->geometry(), QRect(105, 45, 121, 20));
    EXPECT_EQ(window->btnOpen()->geometry(), QRect(285, 43, 75, 25));
    EXPECT_EQ(window->Edit1()->geometry(), QRect(105, 117, 336, 20));
    EXPECT_EQ(window->SpeedButton2()->text(), QStringLiteral("前往"));
    EXPECT_EQ(window->SpeedButton2()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(window->actOpen()->text(), QStringLiteral("启动"));
    EXPECT_EQ(window->actStop()->text(), QStringLiteral("停止"));

    // Tab runs edtPort, btnOpen, Edit1 and round again.
    window->show();
    QApplication::setActiveWindow(window.get());
    window->edtPort()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->edtPort()->hasFocus(); }, 3000));
    std::vector<QWidget*> visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, (std::vector<QWidget*>{window->btnOpen(), window->Edit1(), window->edtPort()}));

    // The tray menu offers only "退出".
    QStringList shown;
    for (QAction* item : window->PopupMenu1()->actions())
        if (item->isVisible()) shown << item->text();
    EXPECT_EQ(shown, QStringList{QStringLiteral("退出")});
    EXPECT_EQ(window->TrayIcon1()->contextMenu(), window->PopupMenu1());
    EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("Button3"))->isVisible());
}

TEST_F(TrayWindow, TheTrayIconAndTheWindowCarryTheProgramsIconAndTheNoticeTheMappedYaHei) {
    ASSERT_TRUE(fonts::LoadWindowsFontAliases());
    writeFreePortIni();
    auto window = create();
    const QImage program = service::ProgramIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(window->TrayIcon1()->icon().isNull());
    EXPECT_EQ(window->TrayIcon1()->icon().pixmap(32, 32).toImage(), program);
    EXPECT_EQ(window->windowIcon().pixmap(32, 32).toImage(), program);
    auto* notice = window->findChild<QLabel*>(QStringLiteral("Label4"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(QFontInfo(notice->font()).family(), QStringLiteral("WenQuanYi Micro Hei"));
}

// Every keystroke rewrites its key; the address is kept as typed.
TEST_F(TrayWindow, EditsWriteNerovaIniAtEveryKeystroke) {
    writeFreePortIni();
    auto window = create();
    const service::NerovaIni ini(programFolder());

    window->edtPort()->selectAll();
    QTest::keyClick(window->edtPort(), Qt::Key_Delete);
    EXPECT_EQ(ini.webSocketPort(), QString());
    QStringList ports;
    for (QChar c : QStringLiteral("9012")) {
        QTest::keyClick(window->edtPort(), c.toLatin1());
        ports << ini.webSocketPort();
    }
    EXPECT_EQ(ports, (QStringList{"9", "90", "901", "9012"}));

    // The file holds the address as typed; its readers trim it.
    QStringList addressLines;
    for (QChar c : QStringLiteral(" a/ ")) {
        QTest::keyClicks(window->Edit1(), QString(c));
        for (const QString& line : iniText().split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("地址="))) addressLines << line;
    }
    EXPECT_EQ(addressLines, (QStringList{"地址= ", "地址= a", "地址= a/", "地址= a/ "}));
    EXPECT_EQ(ini.serverAddress(), QStringLiteral("a/"));
    // A changed port counts from the next start on.
    EXPECT_NE(window->requests().listeningPorts().value(0), 9012);
}

TEST_F(TrayWindow, StopThenStartListensOnTheSamePortAgain) {
    const quint16 port = writeFreePortIni();
    auto window = create();
    window->btnOpen()->click();
    EXPECT_FALSE(window->requests().isActive());
    EXPECT_FALSE(accepts(port));
    EXPECT_EQ(window->btnOpen()->text(), QStringLiteral("启动"));
    EXPECT_EQ(window->balloonText(), QStringLiteral("前置服务已停止"));

    window->TrayIcon1()->hide();
    window->btnOpen()->click();
    EXPECT_TRUE(window->requests().isActive());
    EXPECT_EQ(window->requests().listeningPorts().size(), 2);
    EXPECT_EQ(window->requests().listeningPorts().value(0), port);
    EXPECT_TRUE(accepts(port));
    EXPECT_EQ(window->btnOpen()->text(), QStringLiteral("停止"));
    EXPECT_EQ(window->balloonText(), QStringLiteral("前置服务启动完成"));
    EXPECT_TRUE(window->TrayIcon1()->isVisible());
    EXPECT_TRUE(boxes.shown().empty());
}

// A refused start leaves the server stopped, the button and the balloon as they were.
TEST_F(TrayWindow, StartRefusesPortsThatAreNoPortOrTaken) {
    writeFreePortIni();
    auto window = create();
    // Another test may take the chosen port before the window listens on it:
    // the refusals below start from a served, then stopped window.
    for (int tries = 0; tries < 5 && !window->requests().isActive(); ++tries) {
        writeFreePortIni();
        window = create();
    }
    ASSERT_TRUE(window->requests().isActive());
    window->btnOpen()->click();  // stop
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));

    const std::pair<QString, QString> refused[] = {
        {QStringLiteral("abc"), QStringLiteral("启动服务失败！“abc”不是有效的整数")},
        {QStringLiteral("0"), QStringLiteral("启动服务失败！端口 0 超出范围（1 到 65535）")},
        {QStringLiteral("65536"), QStringLiteral("启动服务失败！端口 65536 超出范围（1 到 65535）")},
        {QString::number(holder.serverPort()), QString()},
    };
    for (const auto& [text, box] : refused) {
        SCOPED_TRACE(text.toStdString());
        window->edtPort()->setText(text);
        window->TrayIcon1()->hide();
        const std::size_t before = boxes.shown().size();
        const LogCapture capture;
        window->btnOpen()->click();
        EXPECT_FALSE(window->requests().isActive());
        EXPECT_EQ(window->btnOpen()->text(), QStringLiteral("启动"));
        EXPECT_EQ(window->balloonText(), QStringLiteral("前置服务已停止"));
        EXPECT_FALSE(window->TrayIcon1()->isVisible());
        ASSERT_EQ(boxes.shown().size(), before + 1);
        const auto shown = boxes.shown().back();
        if (!box.isEmpty()) {
            EXPECT_EQ(shown.text, box);
        }
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("启动服务失败！")));
        EXPECT_EQ(shown.caption, QStringLiteral("提示信息"));
        EXPECT_EQ(capture.lines(),
                  std::vector<std::string>{LogLine("Error", shown.text.mid(QStringLiteral("启动服务失败！").size()))});
    }
}

TEST_F(TrayWindow, ServesRequestsWithItsOwnReplies) {
    const quint16 port = writeFreePortIni();
    auto window = create();
    PrintClient page(port);
    ASSERT_TRUE(page.isConnected());
    page.send(QStringLiteral(R"({"rptid":"1","command":"heartbeat"})"));
    ASSERT_TRUE(page.waitForReplies(2));
    EXPECT_EQ(page.replies(), (QStringList{QStringLiteral("收到心跳"), QStringLiteral("收到")}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral(R"({"rptid":"1","command":"heartbeat"})"));
    EXPECT_EQ(boxes.shown()[0].icon, desktop::Icon::None);
    EXPECT_EQ(window->requests().iiii(), 1);
}

} // namespace
} // namespace jx::test
