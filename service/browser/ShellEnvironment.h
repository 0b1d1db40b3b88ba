#pragma once
// Where the browser shell window finds its files and peers, and how it ends
// the program. The defaults are those of the running program; tests and the
// tray window's hosting replace single entries.
#include <QString>
#include <functional>

class QWebEnginePage;

namespace jx::service {

struct ShellEnvironment {
    // nerova.ini; empty: the running executable's folder.
    QString programFolder;
    // Runtime folder in which windows find each other (the launcher bar);
    // empty: the logon session's own.
    QString windowFolder;
    // Asks the application to terminate once the current event is handled;
    // empty: the application's event loops are left with exit code 0.
    std::function<void()> terminateApplication;
    // Ends the process at once with the code; empty: the process exits
    // without unwinding (after the log has been written out).
    std::function<void(int)> killProcess;
    // Called once with the page before its first navigation: the place where
    // objects that page scripts create (the ActiveX bridge) are attached.
    std::function<void(QWebEnginePage&)> preparePage;
};

} // namespace jx::service
