#pragma once
// The print service's browser shell window: the web application in an
// embedded browser that fills the window, below the window's own title panel
// when it is frameless. Two modes, chosen by the command line:
//
// - normal (fewer than four arguments): maximised on the address of
//   nerova.ini, with the local WebSocket print server on 127.0.0.1;
// - launcher bar (four or more: x y width height [URL] of the bar): placed
//   right of the bar, on the URL, exchanging WM_COPYDATA texts with the bar;
//   no configuration is read and no server started.
//
// Closing always asks; Yes ends the whole process at once with exit code 0.
// The window is not shown by its constructor: the caller shows it (as the
// main window, or modally from the tray window).
#include "service/browser/ShellEnvironment.h"
#include "service/browser/TRect.h"

#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

class QSystemTrayIcon;
class QWebEngineView;

namespace jx::copydata {
class CopyDataWindow;
class WindowRegistry;
struct CopyDataMessage;
} // namespace jx::copydata

namespace jx::service {

class PrintRequestServer;
class ShellWebPage;
class ShellWebView;
class TitlePanel;

class TMainForm1 : public QMainWindow {
    Q_OBJECT
public:
    enum class SysCommand { Maximize, Minimize, Other };

    // `arguments`: the program's command line without the program itself.
    explicit TMainForm1(const QStringList& arguments, QWidget* parent = nullptr);
    TMainForm1(const QStringList& arguments, ShellEnvironment environment, QWidget* parent = nullptr);
    ~TMainForm1() override;

    bool isLauncherBarMode() const { return launcherBarMode_; }

    // Opens the URL in the browser; nothing for an empty text; never throws.
    void NavigateTo(const QString& url);

    // Sends the text to the launcher bar and waits until the bar has handled
    // it. False while a bar command is applied (BeginReceive), when the bar
    // is not running, or when it did not take the message.
    bool SendToHost(const QString& text);
    // "Left,Top,Width,Height" of the window's outer bounds.
    QString PositionReport() const;

    // A text from the bar; the answer the bar gets.
    qint64 HandleCopyData(const copydata::CopyDataMessage& message);
    // Maximise toggles the strip beside the bar; minimise takes the whole
    // application down.
    void HandleSysCommand(SysCommand command);

    // Ends the process at once with exit code 0.
    void KillCurrentProcess();

    // Parts, for the hosting program and for tests.
    TRect SRect() const { return SRect_; }
    TRect MRect() const { return MRect_; }
    bool BeginReceive() const { return BeginReceive_; }
    QWebEngineView* WebBrowser1() const;
    ShellWebPage* page() const { return page_; }
    TitlePanel* Panel2() const { return Panel2_; }
    QSystemTrayIcon* TrayIcon1() const { return TrayIcon1_; }
    // The print server of the normal mode; null in launcher-bar mode.
    PrintRequestServer* sgcWebSocketServer1() const { return requests_; }
    const QString& programFolder() const { return environment_.programFolder; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate(const QStringList& arguments);
    void buildForm();
    void startNormalMode();
    void startPrintServer();
    void FormActivate();
    bool FormCloseQuery();
    void RzButton1Click();
    void registerBarWindow();

    // Launcher bar.
    void reportBoundsChange();
    void applyBarRect(const QStringList& items);
    void placeBesideBar();
    void fillStrip(const QRect& workArea);
    bool isStrip(const QRect& bounds, const QRect& workArea) const;
    QRect outerBounds() const;
    void setOuterBounds(const QRect& bounds);
    void bringToFront();
    void closeOnBarRequest();

    ShellEnvironment environment_;
    bool launcherBarMode_ = false;
    TRect SRect_;
    TRect MRect_;
    bool BeginReceive_ = false;
    // Bounds of the last move or resize seen: the window system may report
    // one change twice, the bar is told once.
    QRect lastBounds_;
    // Set while the window changes its own state, so that the handling of
    // the window system's maximise and minimise leaves such changes alone.
    bool changingState_ = false;

    TitlePanel* Panel2_ = nullptr;        // child of the central widget
    ShellWebView* WebBrowser1_ = nullptr; // child of the central widget
    ShellWebPage* page_ = nullptr;        // child of the view
    QSystemTrayIcon* TrayIcon1_ = nullptr;  // child of this
    PrintRequestServer* requests_ = nullptr; // child of this
    std::unique_ptr<copydata::WindowRegistry> registry_;
    std::unique_ptr<copydata::CopyDataWindow> barWindow_;
};

} // namespace jx::service
