#include "service/setup/ForegroundWindow.h"

#include <QApplication>
#include <QWidget>

namespace jx::service {

bool ForceForegroundWindow(QWidget* Window) {
    if (!Window) return false;
    QWidget* window = Window->window();
    // Shown in its last size and place, a minimised one restored, without
    // taking the activation yet.
    const bool showWithoutActivating = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (!window->isVisible()) window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, showWithoutActivating);
    window->raise();
    window->activateWindow();
    // Activation is handed to the window system; let it answer.
    QApplication::processEvents();
    return QApplication::activeWindow() == window;
}

} // namespace jx::service
