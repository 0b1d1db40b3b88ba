// The browser shell window started by the launcher bar: its place beside
// the bar, the texts the two exchange, and what each bar command does.
#include "platform/copydata/CopyDataMessage.h"
#include "service/browser/ShellTexts.h"
#include "service/browser/TitlePanel.h"
#include "service/browser/WorkArea.h"
#include "service/config/NerovaIni.h"
#include "service/setup/ProgramLocation.h"
#include "service/setup/RegistryPaths.h"
#include "tests/service/browser/BarProcess.h"
#include "tests/service/browser/PageServer.h"
#include "tests/service/browser/ShellFixture.h"

#include <QApplication>
#include <QTest>
#include <QWebEngineView>

using namespace jx;
using namespace jx::service;
using desktop::Answer;
using Rect = jx::service::TRect;
using Sandbox = jx::test::RegistrySandbox;

namespace {

class LauncherBarMode : public test::ShellFixture {
protected:
    // A configuration the bar mode never reads: it would ask and serve.
    void SetUp() override {
        writeIni(kServerSection, kAddressKey, QString());
        writeIni(kSystemSection, kAllowResizeKey, QStringLiteral("是"));
    }

    static qint64 deliver(TMainForm1& window, const QString& text) {
        copydata::CopyDataMessage message;
        message.cbData = copydata::cbDataOf(text);
        message.text = text;
        return window.HandleCopyData(message);
    }

    static QRect strip(int barWidth) {
        const QRect area = DesktopWorkArea();
        return QRect(barWidth, 0, area.x() + area.width() - barWidth, area.y() + area.height());
    }

    test::PageServer pages_;
};

TEST_F(LauncherBarMode, PlacedBesideTheBarOnItsUrlWithoutServerOrConfiguration) {
    auto window = makeWindow({"0", "0", "80", "600", pages_.url()});

    EXPECT_TRUE(window->isLauncherBarMode());
    EXPECT_EQ(window->SRect(), (Rect{0, 0, 80, 600}));
    EXPECT_EQ(window->sgcWebSocketServer1(), nullptr);
    EXPECT_TRUE(boxTexts().empty());
    // Frameless with its own title panel, whatever nerova.ini says.
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window->Panel2()->isHidden());

    showActive(*window);
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(80, 0));
    EXPECT_EQ(window->frameGeometry().height(), 600);
    EXPECT_EQ(window->PositionReport(), QStringLiteral("80,0,%1,600").arg(window->frameGeometry().width()));
    EXPECT_TRUE(waitForLoad(*window, pages_.url()));
    EXPECT_TRUE(waitFor([&] { return pages_.scriptRan(); }));
}

TEST_F(LauncherBarMode, ArgumentsDecidePlaceAndPage) {
    struct Case {
        const char* name;
        QStringList arguments;
        Rect bar;
        bool placed;
    };
    const QString url = pages_.url();
    const Case cases[] = {
        {"exactly four numbers", {"10", "20", "90", "400"}, {10, 20, 90, 400}, true},
        {"first not a number", {"x", "0", "80", "600", url}, {0, 0, 300, 500}, false},
        {"fourth not a number", {"0", "0", "80", "6o0", url}, {0, 0, 300, 500}, false},
        {"number with blanks", {" 1", "0", "80", "600", url}, {0, 0, 300, 500}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = makeWindow(c.arguments);
        EXPECT_TRUE(window->isLauncherBarMode());
        EXPECT_EQ(window->SRect(), c.bar);
        EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(window->sgcWebSocketServer1(), nullptr);
        if (c.placed) {
            EXPECT_EQ(window->geometry().topLeft(), QPoint(c.bar.Left + c.bar.Right, c.bar.Top));
            EXPECT_EQ(window->height(), c.bar.Bottom);
        } else {
            EXPECT_EQ(window->size(), QSize(775, 538));  // as designed
        }
        settle(200);
        EXPECT_TRUE(window->WebBrowser1()->url().isEmpty());
    }
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(LauncherBarMode, BrowserEmulationValueIsWrittenOrItsFailureShown) {
    {
        auto window = makeWindow({"0", "0", "80", "600"});
        EXPECT_EQ(Sandbox::dump(HKEY_CURRENT_USER),
                  (std::vector<std::string>{Sandbox::row(
                      kBrowserEmulationKey, ExecutableFileName(RunningExecutablePath()), 10000)}));
        EXPECT_TRUE(boxTexts().empty());
    }
    Sandbox::writeString(HKEY_LOCAL_MACHINE, kInternetExplorerKey, "svcVersion", "abc.0");
    auto window = makeWindow({"0", "0", "80", "600"});
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, QStringLiteral("修改IE兼容失败！'abc' is not a valid integer value"));
    EXPECT_EQ(boxes_.shown()[0].caption, QStringLiteral("提示信息"));
    // Start-up went on.
    EXPECT_EQ(window->SRect(), (Rect{0, 0, 80, 600}));
}

TEST_F(LauncherBarMode, BarTextsEachDoTheirPart) {
    auto window = makeWindow({"0", "0", "80", "600", pages_.url()});
    showActive(*window);
    const QRect designed = window->frameGeometry();

    // Nothing for an empty text.
    EXPECT_EQ(deliver(*window, QString()), 0);
    EXPECT_FALSE(window->BeginReceive());

    // A rectangle moves the window right of the bar; quotes and blanks as in a comma text.
    deliver(*window, QStringLiteral("\"5\", 10 ,100,500,ignored"));
    EXPECT_EQ(window->SRect(), (Rect{5, 10, 100, 500}));
    EXPECT_EQ(window->frameGeometry(), QRect(105, 10, designed.width(), 500));
    EXPECT_FALSE(window->BeginReceive());

    // "最大化" fills the strip right of the bar, a second one restores.
    deliver(*window, QStringLiteral("最大化"));
    EXPECT_EQ(window->frameGeometry(), strip(100));
    EXPECT_EQ(window->MRect(), (Rect{105, 10, designed.width(), 500}));
    deliver(*window, QStringLiteral("还原"));
    EXPECT_EQ(window->frameGeometry(), QRect(105, 10, designed.width(), 500));

    // Numbers are kept as they are read; a bad one ends the command with the standard box.
    deliver(*window, QStringLiteral("1,2"));
    EXPECT_EQ(window->SRect(), (Rect{1, 2, 100, 500}));
    deliver(*window, QStringLiteral("7,x,9,9"));
    EXPECT_EQ(window->SRect(), (Rect{7, 2, 100, 500}));
    const auto shown = boxes_.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("List index out of bounds (2)"));
    EXPECT_EQ(shown[1].text, QStringLiteral("'x' is not a valid integer value"));
    EXPECT_EQ(shown[1].icon, desktop::Icon::Error);
    EXPECT_EQ(shown[1].caption, DefaultApplicationTitle(RunningExecutablePath()));
    EXPECT_EQ(window->frameGeometry(), QRect(105, 10, designed.width(), 500));  // not moved
    EXPECT_FALSE(window->BeginReceive());

    // "最前" brings the window to the front.
    QWidget other;
    showActive(other);
    deliver(*window, QStringLiteral("最前"));
    EXPECT_TRUE(waitFor([&] { return window->isActiveWindow(); }));

    // Any other single item is a page to open.
    deliver(*window, pages_.url(QStringLiteral("next.html")));
    EXPECT_TRUE(waitForLoad(*window, pages_.url(QStringLiteral("next.html"))));

    // "关闭" ends the application and asks; No leaves the window to the application's end.
    boxes_.recorder->answerWith(Answer::No);
    deliver(*window, QStringLiteral("关闭"));
    EXPECT_EQ(terminations_, 1);
    EXPECT_EQ(boxTexts().back(), kCloseQuestionText);
    EXPECT_TRUE(kills_.empty());
    EXPECT_TRUE(window->isVisible());
    boxes_.recorder->answerWith(Answer::Yes);
    deliver(*window, QStringLiteral("关闭"));
    EXPECT_EQ(terminations_, 2);
    EXPECT_EQ(kills_, std::vector<int>{0});
}

TEST_F(LauncherBarMode, MaximiseWithoutBarIsOrdinaryAndMinimiseTakesTheApplicationDown) {
    auto window = makeWindow({"0", "0", "0", "600"});
    showActive(*window);
    EXPECT_FALSE(window->SendToHost(QStringLiteral("位置")));  // no bar running
    window->HandleSysCommand(TMainForm1::SysCommand::Maximize);
    EXPECT_TRUE(waitFor([&] { return window->isMaximized(); }));
    // Again while maximised: nothing was saved, so nothing is restored.
    window->HandleSysCommand(TMainForm1::SysCommand::Maximize);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_FALSE(window->frameGeometry().isEmpty());

    QWidget other;
    other.show();
    window->HandleSysCommand(TMainForm1::SysCommand::Minimize);
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(other.isMinimized());
}

TEST_F(LauncherBarMode, ExchangeWithTheLauncherBarProgram) {
    test::BarProcess bar(windows_.path(), {QStringLiteral("--rect"), QStringLiteral("0,0,80,600")});
    ASSERT_TRUE(bar.ready());
    auto window = makeWindow({"0", "0", "80", "600", pages_.url()});
    showActive(*window);
    const int width = window->frameGeometry().width();
    const QString besideBar = QStringLiteral("80,0,%1,600").arg(width);
    const QString report = QStringLiteral("bar: received 0 %1 %2");

    // "位置": the window reports its bounds within the bar's call; cbData
    // counts the characters and the terminating NUL.
    QStringList lines = bar.send(QStringLiteral("位置"));
    EXPECT_TRUE(lines.contains(report.arg(besideBar.size() + 1).arg(besideBar))) << lines.join('\n').toStdString();

    // "最大化" fills the strip and, being a bar command, reports nothing.
    lines = bar.send(QStringLiteral("最大化"));
    EXPECT_EQ(window->frameGeometry(), strip(80));
    EXPECT_EQ(lines.filter(QStringLiteral("received")), QStringList()) << lines.join('\n').toStdString();

    // "还原" restores the saved bounds, and the restore does report them.
    lines = bar.send(QStringLiteral("还原"));
    EXPECT_EQ(window->frameGeometry(), QRect(80, 0, width, 600));
    EXPECT_EQ(lines.filter(QStringLiteral("received")), QStringList{report.arg(besideBar.size() + 1).arg(besideBar)});

    // A URL opens; a rectangle moves the window without a report.
    bar.send(pages_.url(QStringLiteral("bar.html")));
    EXPECT_TRUE(waitForLoad(*window, pages_.url(QStringLiteral("bar.html"))));
    lines = bar.send(QStringLiteral("0,0,0,500"));
    EXPECT_EQ(window->SRect(), (Rect{0, 0, 0, 500}));
    EXPECT_EQ(window->frameGeometry(), QRect(0, 0, width, 500));
    EXPECT_EQ(lines.filter(QStringLiteral("received")), QStringList());

    // The window's own maximise with the bar's rectangle unknown asks the bar
    // first; the bar answers inside that call, and the window fills the strip
    // and reports it.
    const qsizetype from = bar.lines().size();
    window->HandleSysCommand(TMainForm1::SysCommand::Maximize);
    EXPECT_EQ(window->SRect(), (Rect{0, 0, 80, 600}));
    EXPECT_EQ(window->frameGeometry(), strip(80));
    const QRect s = strip(80);
    const QString stripText = QStringLiteral("%1,%2,%3,%4").arg(s.x()).arg(s.y()).arg(s.width()).arg(s.height());
    ASSERT_TRUE(bar.waitForLine(report.arg(stripText.size() + 1).arg(stripText)));
    const QStringList asked = bar.lines().mid(from);
    EXPECT_EQ(asked.first(), QStringLiteral("bar: received 0 3 位置"));
    EXPECT_TRUE(asked.contains(QStringLiteral("bar: sent 0 0,0,80,600"))) << asked.join('\n').toStdString();

    // Move reports reach the bar when the window moves by itself.
    window->move(90, 0);
    const QString moved = QStringLiteral("90,0,%1,%2").arg(window->frameGeometry().width()).arg(window->frameGeometry().height());
    EXPECT_TRUE(bar.waitForLine(report.arg(moved.size() + 1).arg(moved)));

    // Once the bar is gone, nothing reaches it.
    bar.quit();
    EXPECT_FALSE(window->SendToHost(QStringLiteral("位置")));
}

} // namespace
