// The application's popups: window.open and links aimed at a new window open
// in windows of the shell's kind; script errors reach the log; the windows
// carry the program's icon.
#include "platform/log/Logger.h"
#include "service/browser/ShellPopupWindow.h"
#include "service/browser/ShellWebPage.h"
#include "service/browser/ShellWebView.h"
#include "service/browser/TitlePanel.h"
#include "service/config/NerovaIni.h"
#include "tests/service/browser/PageServer.h"
#include "tests/service/browser/ShellFixture.h"
#include "tests/support/LogFileEntries.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWebEngineView>

using namespace jx;
using namespace jx::service;

namespace {

class ShellWindows : public test::ShellFixture {
protected:
    std::unique_ptr<TMainForm1> openWindow() {
        writeIni(kServerSection, kAddressKey, pages_.url());
        useFreePort();
        ShellEnvironment environment;
        environment.programFolder = program_.path();
        environment.windowFolder = windows_.path();
        environment.killProcess = [this](int code) { kills_.push_back(code); };
        environment.terminateApplication = [this] { ++terminations_; };
        environment.preparePage = [this](QWebEnginePage& page) { prepared_.push_back(&page); };
        auto window = std::make_unique<TMainForm1>(QStringList{}, std::move(environment));
        showActive(*window);
        EXPECT_TRUE(waitForLoad(*window, pages_.url()));
        return window;
    }

    static std::vector<ShellPopupWindow*> popups() {
        std::vector<ShellPopupWindow*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* popup = qobject_cast<ShellPopupWindow*>(widget); popup && popup->isVisible()) found.push_back(popup);
        return found;
    }

    // Waits for a shown popup on the page `name` whose script ran.
    ShellPopupWindow* waitForPopupOn(const QString& name) {
        ShellPopupWindow* shown = nullptr;
        waitFor([&] {
            for (ShellPopupWindow* popup : popups())
                if (popup->view()->url() == QUrl(pages_.url(name)) && !popup->page()->isLoading()) shown = popup;
            return shown && pages_.scriptRan(name);
        });
        return shown;
    }

    test::PageServer pages_;
    std::vector<QWebEnginePage*> prepared_;
};

TEST_F(ShellWindows, WindowOpenShowsTheRequestedPageInASecondShellWindow) {
    auto window = openWindow();
    ASSERT_TRUE(popups().empty());

    runScript(*window->page(), QStringLiteral("window.open('other.html', 'detail', 'width=420,height=300'); true"));
    QPointer<ShellPopupWindow> popup = waitForPopupOn(QStringLiteral("other.html"));
    ASSERT_TRUE(popup);

    // Same kind: its own top-level window, same profile, same page set-up,
    // the page's title as caption, the program's icon, the opener unchanged.
    EXPECT_TRUE(popup->isWindow());
    EXPECT_NE(popup.data(), static_cast<QWidget*>(window.get()));
    EXPECT_EQ(popup->page()->profile(), window->page()->profile());
    EXPECT_EQ(prepared_.size(), 2u);
    EXPECT_EQ(prepared_.back(), popup->page());
    EXPECT_TRUE(waitFor([&] { return popup->windowTitle() == QStringLiteral("other.html"); }));
    EXPECT_FALSE(popup->windowIcon().isNull());
    EXPECT_EQ(popup->view()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(window->WebBrowser1()->url(), QUrl(pages_.url()));
    EXPECT_EQ(popup->size(), QSize(420, 300));

    // The page closes its own window; nothing is asked and the shell stays.
    runScript(*popup->page(), QStringLiteral("window.close(); true"));
    EXPECT_TRUE(waitFor([&] { return popup.isNull(); }));
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_TRUE(kills_.empty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ShellWindows, ALinkAimedAtANewWindowOpensOneAndPopupsGoWithTheShell) {
    auto window = openWindow();
    // A page just loaded may not take input at once on a busy machine: the
    // click on the link is repeated, paced, until a window has come.
    for (int attempt = 0; attempt < 10 && popups().empty(); ++attempt) {
        QTest::mouseClick(window->WebBrowser1()->focusProxy(), Qt::LeftButton, {}, QPoint(20, 20));
        waitFor([] { return !popups().empty(); }, 2000);
    }
    QPointer<ShellPopupWindow> popup = waitForPopupOn(QStringLiteral("other.html"));
    ASSERT_TRUE(popup);
    EXPECT_EQ(window->page()->refusedWindows(), 0);

    // A popup's own popups are shell windows too.
    runScript(*popup->page(), QStringLiteral("window.open('third.html'); true"));
    QPointer<ShellPopupWindow> third = waitForPopupOn(QStringLiteral("third.html"));
    ASSERT_TRUE(third);

    window.reset();
    EXPECT_TRUE(popup.isNull());
    EXPECT_TRUE(third.isNull());
}

TEST_F(ShellWindows, ScriptErrorsReachTheLogAtWarningWithSourceAndLine) {
    QTemporaryDir folder;
    const QString logFile = folder.filePath(QStringLiteral("page.log"));
    log::Logger::instance().addFileWriter({logFile, false, false, 0});
    auto window = openWindow();

    // A script of the page itself, so that the error has a source.
    runScript(*window->page(), QStringLiteral("var s = document.createElement('script');"
                                              "s.text = 'undefinedFunctionOfThePage();';"
                                              "document.body.appendChild(s); true"));
    std::vector<test::LogEntry> warnings;
    waitFor([&] {
        log::Logger::instance().flush();
        warnings.clear();
        for (const test::LogEntry& entry : test::ReadLogEntries(logFile))
            if (entry.text.contains(QStringLiteral("undefinedFunctionOfThePage"))) warnings.push_back(entry);
        return !warnings.empty();
    });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].level, QStringLiteral("Warning"));
    EXPECT_TRUE(warnings[0].text.contains(QStringLiteral("is not defined"))) << warnings[0].text.toStdString();
    // Where it happened: the page's address and the script's line.
    EXPECT_TRUE(warnings[0].text.endsWith(QStringLiteral("(%1:1)").arg(pages_.url()))) << warnings[0].text.toStdString();
}

TEST_F(ShellWindows, TheWindowTheTrayIconAndTheTitlePictureCarryTheProgramsIcon) {
    auto window = openWindow();
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_FALSE(window->TrayIcon1()->icon().isNull());
    const QPixmap picture = window->Panel2()->Image1()->pixmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(picture.toImage(), window->windowIcon().pixmap(32, 32).toImage());
}

} // namespace
