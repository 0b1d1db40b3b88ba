#include "service/browser/ShellWebView.h"

#include <QChildEvent>
#include <QMouseEvent>

namespace jx::service {

ShellWebView::ShellWebView(QWidget* parent) : QWebEngineView(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    for (QObject* child : children()) watch(child);
}

void ShellWebView::watch(QObject* child) {
    // The widget that draws the page and takes its input is made (and may be
    // made again) by the browser as a child of the view.
    if (child->isWidgetType()) child->installEventFilter(this);
}

bool ShellWebView::event(QEvent* event) {
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
        watch(static_cast<QChildEvent*>(event)->child());
    return QWebEngineView::event(event);
}

bool ShellWebView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ContextMenu:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
        break;
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

} // namespace jx::service
