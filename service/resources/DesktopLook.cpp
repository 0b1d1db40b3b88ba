#include "service/resources/DesktopLook.h"

#include "platform/fonts/WindowsFontAliases.h"
#include "service/resources/ProgramIcon.h"

#include <QApplication>
#include <QFont>

namespace jx::service {

namespace {
// The system font of Chinese Windows, 9 points.
constexpr int kSystemFontPoints = 9;
} // namespace

void PrepareDesktopLook() {
    fonts::LoadWindowsFontAliases();
    QApplication::setWindowIcon(ProgramIcon());
    const QFont system(QStringLiteral("微软雅黑"), kSystemFontPoints);
    for (const char* kind : {"QMessageBox", "QMenu"}) QApplication::setFont(system, kind);
}

} // namespace jx::service
