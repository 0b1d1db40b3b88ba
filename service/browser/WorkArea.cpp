#include "service/browser/WorkArea.h"

#include <QGuiApplication>
#include <QScreen>

namespace jx::service {

QRect DesktopWorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace jx::service
