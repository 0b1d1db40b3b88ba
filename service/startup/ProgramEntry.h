#pragma once
// The start of JxPrint: one instance per logon session, the server address
// from nerova.ini, then either the workstation set-up and the browser shell
// window, or the tray service window; then the message loop.
//
// The windows are not built here: the program's main() passes the steps
// that create them as hooks.
#include <QString>
#include <functional>

namespace jx::service {

// Named so within the logon session only.
inline const QString kInstanceMutexName = QStringLiteral("nerovaqianzhichengxu");
inline const QString kSecondInstanceText = QStringLiteral("您已开启了前置程序，无需重复打开");
inline const QString kInformationCaption = QStringLiteral("提示信息");

struct EntryHooks {
    // Application start-up work after the instance check (optional).
    std::function<void()> initializeApplication;
    // The browser shell window as the main window (the set-up's last step).
    std::function<void()> createBrowserShellWindow;
    // The tray service window as the main window.
    std::function<void()> createTrayServiceWindow;
    // Whether the main window owns the taskbar button (optional).
    std::function<void(bool)> setMainFormOnTaskBar;
    // Runs until the application terminates; its result is the exit code.
    std::function<int()> runMessageLoop;
};

struct EntryPlace {
    QString executablePath;   // empty: the running executable
    QString runtimeFolder;    // of the instance mutex; empty: the session's own
};

// Returns the program's exit code. The instance mutex is held until it
// returns, that is for the whole run.
int RunProgramEntry(const EntryHooks& hooks, const EntryPlace& place = {});

} // namespace jx::service
