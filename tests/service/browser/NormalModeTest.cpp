// The browser shell window started without a launcher bar: the configured
// page, the window frame, the print server, closing, and the page's limits.
#include "service/browser/ShellTexts.h"
#include "service/browser/ShellWebPage.h"
#include "service/browser/TitlePanel.h"
#include "service/config/NerovaIni.h"
#include "service/requests/PrintRequestServer.h"
#include "tests/service/browser/PageServer.h"
#include "tests/service/browser/ShellFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEngineView>
#include <optional>

using namespace jx;
using namespace jx::service;
using desktop::Answer;

namespace {

class NormalMode : public test::ShellFixture {
protected:
    void configure(const QString& address) {
        writeIni(kServerSection, kAddressKey, address);
        port_ = useFreePort();
    }

    static bool accepts(quint16 port) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(2000);
    }

    test::PageServer pages_;
    quint16 port_ = 0;
};

TEST_F(NormalMode, OpensTheConfiguredPageMaximisedRunsItsScriptAndServes) {
    configure(pages_.url());
    auto window = makeWindow({});

    EXPECT_FALSE(window->isLauncherBarMode());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Nerova企业信息管理"));
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window->Panel2()->isHidden());
    EXPECT_EQ(window->Panel2()->Button2()->text(), QStringLiteral("退出"));
    EXPECT_TRUE(boxTexts().empty());

    ASSERT_NE(window->sgcWebSocketServer1(), nullptr);
    EXPECT_TRUE(window->sgcWebSocketServer1()->isActive());
    ASSERT_FALSE(window->sgcWebSocketServer1()->listeningPorts().isEmpty());
    EXPECT_EQ(window->sgcWebSocketServer1()->listeningPorts().first(), port_);
    EXPECT_TRUE(accepts(port_));

    showActive(*window);
    EXPECT_TRUE(waitForLoad(*window, pages_.url()));
    EXPECT_TRUE(waitFor([&] { return pages_.scriptRan(); }));

    // Destroying the window stops its server.
    window.reset();
    EXPECT_FALSE(accepts(port_));
}

TEST_F(NormalMode, FrameFollowsTheAllowResizeSetting) {
    struct Case {
        std::optional<QString> value;
        bool framed;
    };
    const Case cases[] = {{QStringLiteral("是"), true},   {QStringLiteral("否"), false},
                          {QString(), false},             {QStringLiteral(" 是"), true},
                          {QStringLiteral("是的"), false}, {std::nullopt, false}};
    configure(pages_.url());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value->toStdString() : "<missing>");
        QFile::remove(program_.filePath(QStringLiteral("nerova.ini")));
        configure(pages_.url());
        if (c.value) writeIni(kSystemSection, kAllowResizeKey, *c.value);
        auto window = makeWindow({});
        EXPECT_EQ(!(window->windowFlags() & Qt::FramelessWindowHint), c.framed);
        EXPECT_EQ(window->Panel2()->isHidden(), c.framed);
    }
}

TEST_F(NormalMode, MissingAddressOpensTheBuiltInAddress) {
    port_ = useFreePort();
    auto window = makeWindow({});
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_TRUE(waitFor([&] { return window->WebBrowser1()->url() == QUrl(kDefaultServerAddress); }));
}

TEST_F(NormalMode, BlankAddressIsReportedThenTheCloseQuestionDecides) {
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        kills_.clear();
        const std::size_t before = boxes_.shown().size();
        configure(QStringLiteral("   "));
        boxes_.recorder->answerWith(Answer::Ok);
        boxes_.recorder->answerWith(answer);
        auto window = makeWindow({});

        const auto shown = boxes_.shown();
        ASSERT_EQ(shown.size(), before + 2);
        EXPECT_EQ(shown[before].text, QStringLiteral("请先在nerova.ini中配置访问地址！"));
        EXPECT_EQ(shown[before].caption, QStringLiteral("提示信息"));
        EXPECT_EQ(shown[before].icon, desktop::Icon::Information);
        EXPECT_EQ(shown[before + 1].text,
                  QStringLiteral("你查看的网页正在试图关闭窗口。\r\n\r\n是否关闭此窗口？"));
        EXPECT_EQ(shown[before + 1].caption, QStringLiteral("提示信息"));
        EXPECT_EQ(shown[before + 1].icon, desktop::Icon::Question);
        EXPECT_EQ(shown[before + 1].buttons, desktop::Buttons::YesNo);
        EXPECT_TRUE(window->WebBrowser1()->url().isEmpty());
        if (answer == Answer::No) {
            // An empty window whose server still starts.
            EXPECT_TRUE(kills_.empty());
            ASSERT_NE(window->sgcWebSocketServer1(), nullptr);
            EXPECT_TRUE(window->sgcWebSocketServer1()->isActive());
        } else {
            EXPECT_EQ(kills_, std::vector<int>{0});
        }
    }
}

TEST_F(NormalMode, PortThatCannotBeServedIsReportedAndTheWindowOpensWithoutServer) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    const QString held = QString::number(holder.serverPort());
    for (const QString& port : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("65536"),
                                QStringLiteral("-1"), QString(), held}) {
        SCOPED_TRACE(port.toStdString());
        configure(pages_.url());
        writeIni(kSystemSection, kWebSocketPortKey, port);
        const std::size_t before = boxes_.shown().size();
        auto window = makeWindow({});

        const auto shown = boxes_.shown();
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_EQ(shown.back().icon, desktop::Icon::Error);
        EXPECT_FALSE(shown.back().text.isEmpty());
        ASSERT_NE(window->sgcWebSocketServer1(), nullptr);
        EXPECT_FALSE(window->sgcWebSocketServer1()->isActive());
        // The page is opened all the same.
        EXPECT_TRUE(waitFor([&] { return window->WebBrowser1()->url() == QUrl(pages_.url()); }));
    }
}

TEST_F(NormalMode, ExitButtonAndPageCloseAskFirst) {
    configure(pages_.url());
    auto window = makeWindow({});
    showActive(*window);
    ASSERT_TRUE(waitForLoad(*window, pages_.url()));

    boxes_.recorder->answerWith(Answer::No);
    QTest::mouseClick(window->Panel2()->Button2(), Qt::LeftButton);
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts().back(), kCloseQuestionText);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(kills_.empty());

    // A page that closes its window gets the same question; Yes ends the process.
    boxes_.recorder->answerWith(Answer::Yes);
    runScript(*window->page(), QStringLiteral("window.close()"));
    ASSERT_TRUE(waitFor([&] { return boxTexts().size() == 2; }));
    EXPECT_EQ(boxTexts().back(), kCloseQuestionText);
    EXPECT_EQ(kills_, std::vector<int>{0});
    EXPECT_FALSE(window->TrayIcon1()->isVisible());
}

bool menuShown() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(widget) && widget->isVisible()) return true;
    return false;
}

TEST_F(NormalMode, RightClicksNeverReachThePageAndNoContextMenuShows) {
    configure(pages_.url());
    auto window = makeWindow({});
    showActive(*window);
    ASSERT_TRUE(waitForLoad(*window, pages_.url()));
    QWidget* page = window->WebBrowser1()->focusProxy();
    ASSERT_NE(page, nullptr);

    const QPoint inside(page->width() / 2, page->height() / 2);
    const auto events = [&] { return runScript(*window->page(), QStringLiteral("events.join(',')")).toString(); };
    // On a busy machine a loaded page may take a while before it takes
    // input: left clicks, paced, until one has arrived.
    QElapsedTimer sinceClick;
    ASSERT_TRUE(waitFor([&] {
        if (!sinceClick.isValid() || sinceClick.elapsed() > 250) {
            QTest::mouseClick(page, Qt::LeftButton, {}, inside);
            sinceClick.start();
        }
        return !events().isEmpty();
    }, 60000));
    const qsizetype primed = events().split(QLatin1Char(',')).size();

    QTest::mouseClick(page, Qt::RightButton, {}, inside);
    QTest::mouseClick(page, Qt::LeftButton, {}, inside);
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, inside, page->mapToGlobal(inside));
    QApplication::sendEvent(page, &menuKey);
    // The left click after the right one arrived (in order), so the right one
    // would have been seen by now; only left presses ever reach the page.
    ASSERT_TRUE(waitFor([&] { return events().split(QLatin1Char(',')).size() > primed; }, 60000));
    settle(300);
    for (const QString& event : events().split(QLatin1Char(','))) EXPECT_EQ(event, QStringLiteral("down0"));
    EXPECT_FALSE(menuShown());
}

TEST_F(NormalMode, CtrlNOpensNothing) {
    configure(pages_.url());
    auto window = makeWindow({});
    showActive(*window);
    ASSERT_TRUE(waitForLoad(*window, pages_.url()));
    const auto windowsBefore = QApplication::topLevelWidgets().size();

    QTest::keyClick(window->WebBrowser1()->focusProxy(), Qt::Key_N, Qt::ControlModifier);
    settle(500);

    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_EQ(window->WebBrowser1()->url(), QUrl(pages_.url()));
    EXPECT_FALSE(pages_.scriptRan(QStringLiteral("other.html")));
}

TEST_F(NormalMode, ActivationPutsTheFocusBackIntoThePage) {
    configure(pages_.url());
    auto window = makeWindow({});
    showActive(*window);
    ASSERT_TRUE(waitForLoad(*window, pages_.url()));
    const auto inPage = [&] {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == window->WebBrowser1() || window->WebBrowser1()->isAncestorOf(focus));
    };

    window->Panel2()->Button2()->setFocus();
    ASSERT_FALSE(inPage());
    QWidget other;
    showActive(other);
    showActive(*window);
    EXPECT_TRUE(waitFor(inPage));
}

} // namespace
