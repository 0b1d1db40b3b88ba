#include "service/resources/ProgramIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resource lives in a static library: it has to be registered by name.
static void registerIconResource() { Q_INIT_RESOURCE(jxprint); }

namespace jx::service {

QIcon ProgramIcon() {
    registerIconResource();
    // Drawn here rather than left to an icon engine plugin, which a machine
    // may lack: the icon never comes out empty.
    QSvgRenderer renderer(QStringLiteral(":/jxprint/jxprint.svg"));
    QIcon icon;
    if (!renderer.isValid()) return icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ApplicationIcon() {
    if (QGuiApplication::windowIcon().isNull()) QGuiApplication::setWindowIcon(ProgramIcon());
    return QGuiApplication::windowIcon();
}

} // namespace jx::service
