#pragma once
// The tray service window: the main window of JxPrint when nerova.ini names
// no web application. It runs the print server on 127.0.0.1, lets the user
// stop and start it, edit the port and the home-page address (written to
// nerova.ini as they are typed), opens the browser shell window for that
// address, and otherwise lives as an icon in the notification area.
#include "service/requests/PrintRequestServer.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QToolButton;

namespace jx::service {

struct TrayWindowHooks {
    // Creates the browser shell window, shows it modally and returns when its
    // modal loop ends (the window is freed by then).
    std::function<void()> openBrowserShellWindow;
    // Asks the application to end once control is back in its message loop.
    // Default: a queued QCoreApplication::quit().
    std::function<void()> terminateApplication;
};

struct TrayWindowPlace {
    QString programFolder;    // of nerova.ini; empty: the executable's
    QString executablePath;   // for the autostart entry; empty: the running one
};

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its start-up: log file, registry values,
    // tray icon, nerova.ini, the server start, then the browser window (an
    // address is configured) or the hide into the tray. A failing step is
    // logged ("Create：") and shown ("开启前置服务失败！"); the window exists anyway.
    explicit TfrmMain(TrayWindowHooks hooks = {}, TrayWindowPlace place = {}, QWidget* parent = nullptr);
    // Hides the tray icon, then stops the server.
    ~TfrmMain() override;

    // Start and stop of the server (the actions behind btnOpen).
    void actOpenExecute();
    void actStopExecute();
    void UpdateServiceState();
    // "前往": the browser shell window for the address, when there is one.
    void SpeedButton2Click();
    void OpenBrowser();
    void TrayIcon1DblClick();
    void N4Click();
    void Timer2Timer();
    // The hidden DES check.
    void Button3Click();

    // Controls, for the windows that build on this one and for tests.
    QLineEdit* edtPort() const { return edtPort_; }
    QLineEdit* Edit1() const { return Edit1_; }
    QPushButton* btnOpen() const { return btnOpen_; }
    QToolButton* SpeedButton2() const { return SpeedButton2_; }
    QAction* actOpen() const { return actOpen_; }
    QAction* actStop() const { return actStop_; }
    QAction* currentButtonAction() const { return btnOpenAction_; }
    QSystemTrayIcon* TrayIcon1() const { return TrayIcon1_; }
    QMenu* PopupMenu1() const { return PopupMenu1_; }
    QTimer& Timer2() { return Timer2_; }
    const QString& balloonText() const { return balloonText_; }
    PrintRequestServer& requests() { return *requests_; }
    const QString& programFolder() const { return programFolder_; }
    // True once the window has asked the application to end.
    bool terminateRequested() const { return terminateRequested_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildTrayIcon();
    void runCreation();
    void setButtonAction(QAction* action);
    void edtPortChange(const QString& text);
    void Edit1Change(const QString& text);
    // The application's standard error box.
    void showErrorBox(const std::exception& e);
    void terminateApplication();

    TrayWindowHooks hooks_;
    QString programFolder_;
    QString executablePath_;

    QFrame* pnlTop_ = nullptr;
    QLineEdit* edtPort_ = nullptr;
    QPushButton* btnOpen_ = nullptr;
    QLineEdit* Edit1_ = nullptr;
    QToolButton* SpeedButton2_ = nullptr;
    QPushButton* Button3_ = nullptr;
    QAction* actOpen_ = nullptr;
    QAction* actStop_ = nullptr;
    QAction* btnOpenAction_ = nullptr;
    QSystemTrayIcon* TrayIcon1_ = nullptr;
    QMenu* PopupMenu1_ = nullptr;
    QTimer Timer2_;
    QString balloonText_;
    PrintRequestServer* requests_ = nullptr;  // child of this window
    bool terminateRequested_ = false;
};

} // namespace jx::service
