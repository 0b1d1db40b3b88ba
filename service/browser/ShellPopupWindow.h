#pragma once
// A window that a page of the shell opens (window.open, a link aimed at a
// new window): a top-level window of the shell's kind on the same profile,
// with the same page rules and the same objects for page scripts. It asks
// nothing when it closes, closes when its page closes it, and goes with the
// window that opened the first page of the chain.
#include <QWidget>
#include <functional>

class QWebEnginePage;
class QWebEngineProfile;

namespace jx::service {

class ShellWebPage;
class ShellWebView;

// How each page of the shell is set up (the ActiveX bridge, injected scripts).
using PageSetup = std::function<void(QWebEnginePage&)>;

class ShellPopupWindow : public QWidget {
    Q_OBJECT
public:
    // A new, hidden window whose page is ready for the browser to fill; it
    // shows itself once the browser has placed it.
    ShellPopupWindow(QWebEngineProfile* profile, PageSetup setup, QWidget* owner);

    ShellWebPage* page() const { return page_; }
    ShellWebView* view() const { return view_; }

    // Lets `page` open its windows as popups owned by `owner`.
    static void openPopupsFrom(ShellWebPage& page, QWidget* owner, PageSetup setup);

private:
    ShellWebView* view_;
    ShellWebPage* page_;
};

} // namespace jx::service
