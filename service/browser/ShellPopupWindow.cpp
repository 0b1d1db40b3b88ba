#include "service/browser/ShellPopupWindow.h"

#include "service/browser/ShellWebPage.h"
#include "service/browser/ShellWebView.h"

#include <QTimer>
#include <QVBoxLayout>

namespace jx::service {

namespace {
// The shell window's designed client size, for popups that name none.
constexpr QSize kDefaultSize(775, 538);
} // namespace

ShellPopupWindow::ShellPopupWindow(QWebEngineProfile* profile, PageSetup setup, QWidget* owner)
    : QWidget(owner, Qt::Window), view_(new ShellWebView(this)), page_(new ShellWebPage(profile, view_)) {
    setObjectName(QStringLiteral("ShellPopupWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kDefaultSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setPage(page_);
    if (setup) setup(*page_);
    openPopupsFrom(*page_, owner, setup);

    connect(page_, &QWebEnginePage::titleChanged, this, &QWidget::setWindowTitle);
    connect(page_, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
    // The size and place that window.open asked for (the frame's inner size).
    connect(page_, &QWebEnginePage::geometryChangeRequested, this, [this](const QRect& geometry) {
        if (geometry.isValid()) setGeometry(geometry);
    });
    // Shown once the browser has had its say about the geometry.
    QTimer::singleShot(0, this, [this] { show(); });
}

void ShellPopupWindow::openPopupsFrom(ShellWebPage& page, QWidget* owner, PageSetup setup) {
    page.setWindowFactory([owner, setup, profile = page.profile()](QWebEnginePage::WebWindowType) -> QWebEnginePage* {
        auto* popup = new ShellPopupWindow(profile, setup, owner);
        return popup->page();
    });
}

} // namespace jx::service
