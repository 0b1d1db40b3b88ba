#include "report/engine/icons/ThemeIcon.h"

#include <QFile>

namespace jx::engine {

namespace {
QString bundledPath(const QString& name) { return QStringLiteral(":/jx/icons/%1.svg").arg(name); }
} // namespace

bool hasBundledIcon(const QString& name) { return QFile::exists(bundledPath(name)); }

QIcon themeIcon(const QString& name, const QIcon& fallback) {
    if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    if (hasBundledIcon(name)) return QIcon(bundledPath(name));
    return fallback;
}

} // namespace jx::engine
