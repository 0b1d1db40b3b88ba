#pragma once
// The browser control of the shell window: the page has no context menu and
// right clicks on the page are swallowed before the page sees them.
#include <QWebEngineView>

namespace jx::service {

class ShellWebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit ShellWebView(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* child);
};

} // namespace jx::service
