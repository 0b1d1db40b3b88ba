// JxPrint: the print service. One instance per logon session; with a web
// application address in nerova.ini the browser shell window is the main
// window, without one the tray service window.
#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "report/ReportSettings.h"
#include "platform/log/Logger.h"
#include "service/browser/StandardErrorBox.h"
#include "service/browser/TMainForm1.h"
#include "service/browser/WebEngineEnvironment.h"
#include "service/config/NerovaIni.h"
#include "service/config/ReportSettingsIni.h"
#include "service/program/HeadlessMessageBoxes.h"
#include "service/program/ModalWindow.h"
#include "service/program/TerminationSignals.h"
#include "service/resources/DesktopLook.h"
#include "service/setup/ProgramLocation.h"
#include "service/startup/ProgramEntry.h"
#include "service/startup/ProgramUsage.h"
#include "service/tray/TfrmMain.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <optional>

using namespace jx::service;

namespace {

// The browser shell window for the program's command line; a failure of its
// creation is shown and leaves no window.
std::unique_ptr<TMainForm1> createBrowserShellWindow() {
    try {
        return std::make_unique<TMainForm1>(QCoreApplication::arguments().mid(1));
    } catch (const std::exception& e) {
        ShowStandardErrorBox(jx::messageOf(e));
        return nullptr;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Answered before anything needs a display or touches a file.
    if (AsksForUsage(argc, argv)) {
        std::fputs(ProgramUsage(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()).toUtf8().constData(), stdout);
        return 0;
    }
    PrepareWebEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The title an application has when it never sets one ("Jxprint").
    QApplication::setApplicationName(DefaultApplicationTitle(RunningExecutablePath()));
    QApplication::setQuitOnLastWindowClosed(false);
    PrepareDesktopLook();
    jx::setReportSettings(ReadReportSettings(NerovaIni(ExecutableFolder(RunningExecutablePath()))));

    std::optional<jx::desktop::PresenterGuard> headless;
    if (RunsWithoutDisplay()) headless.emplace(std::make_shared<HeadlessMessageBoxes>());

    // exit() leaves every loop, also that of an open box or preview, and,
    // unlike quit(), asks no window whether it may close.
    const TerminationSignals terminationSignals([] { QCoreApplication::exit(0); });

    std::unique_ptr<QWidget> mainWindow;
    EntryHooks hooks;
    hooks.createBrowserShellWindow = [&] {
        auto window = createBrowserShellWindow();
        if (!window) {
            QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
            return;
        }
        QuitWhenClosed(*window);
        window->show();
        mainWindow = std::move(window);
    };
    hooks.createTrayServiceWindow = [&] {
        TrayWindowHooks trayHooks;
        trayHooks.openBrowserShellWindow = [] {
            if (auto window = createBrowserShellWindow()) RunModal(*window);
        };
        auto window = std::make_unique<TfrmMain>(std::move(trayHooks));
        if (!window->terminateRequested()) window->show();
        mainWindow = std::move(window);
    };
    hooks.runMessageLoop = [&] { return QApplication::exec(); };

    const int code = RunProgramEntry(hooks);
    mainWindow.reset();
    jx::log::Logger::instance().flush();
    return code;
}
