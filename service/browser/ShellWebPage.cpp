#include "service/browser/ShellWebPage.h"

#include "platform/activex/web/PageBridge.h"
#include "platform/desktop/MessageBox.h"
#include "platform/log/Logger.h"

namespace jx::service {

namespace {
// The caption the browser gives boxes that a page's script opens.
const QString kPageBoxCaption = QStringLiteral("来自网页的消息");
} // namespace

ShellWebPage::ShellWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

QWebEnginePage* ShellWebPage::createWindow(WebWindowType type) {
    if (QWebEnginePage* page = windowFactory_ ? windowFactory_(type) : nullptr) return page;
    ++refusedWindows_;
    return nullptr;
}

void ShellWebPage::javaScriptAlert(const QUrl&, const QString& msg) {
    desktop::showMessageBox(msg, kPageBoxCaption, desktop::Icon::Warning, desktop::Buttons::Ok);
}

bool ShellWebPage::javaScriptConfirm(const QUrl&, const QString& msg) {
    return desktop::showMessageBox(msg, kPageBoxCaption, desktop::Icon::Question, desktop::Buttons::OkCancel) ==
           desktop::Answer::Ok;
}

bool ShellWebPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                                    QString* result) {
    // The bridge's calls block the page until they are answered here.
    if (activex::PageBridge::isBridgePrompt(msg))
        return bridge_ && bridge_->answerPrompt(securityOrigin, defaultValue, result);
    return QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
}

void ShellWebPage::trustScriptObjectsOf(const QUrl& address) {
    if (bridge_) return;
    bridge_ = new activex::PageBridge(*this, address);
}

void ShellWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                            int lineNumber, const QString& sourceID) {
    if (level != ErrorMessageLevel) return;
    log::PostLog(log::Level::Warning,
                 QStringLiteral("script error: %1 (%2:%3)").arg(message, sourceID).arg(lineNumber));
}

} // namespace jx::service
