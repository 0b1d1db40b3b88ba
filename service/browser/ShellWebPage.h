#pragma once
// The page of the browser shell window. Ctrl+N opens nothing; window.open
// and links aimed at a new window open in the window its factory makes (none
// without one). Script boxes (alert, confirm) go through the system's
// message boxes; script errors are written to the log.
#include <QWebEnginePage>
#include <functional>

class QWebEngineProfile;

namespace jx::activex {
class PageBridge;
}

namespace jx::service {

class ShellWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    ShellWebPage(QWebEngineProfile* profile, QObject* parent);

    // Makes the page of a new window the page asked for.
    using WindowFactory = std::function<QWebEnginePage*(WebWindowType)>;
    void setWindowFactory(WindowFactory factory) { windowFactory_ = std::move(factory); }

    // How many times the page asked for a window of its own and none was made.
    int refusedWindows() const { return refusedWindows_; }

    // Documents of the origin of `address` create the system's objects from
    // script (ActiveXObject); those of any other origin get nothing.
    void trustScriptObjectsOf(const QUrl& address);
    activex::PageBridge* scriptObjects() const { return bridge_; }

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

private:
    WindowFactory windowFactory_;
    int refusedWindows_ = 0;
    activex::PageBridge* bridge_ = nullptr;  // child of this
};

} // namespace jx::service
