#pragma once
// Icons of the report windows: the desktop's icon theme first (freedesktop
// names), else the small drawing of ours bundled under the same name, else
// `fallback`.
#include <QIcon>
#include <QString>

namespace jx::engine {

QIcon themeIcon(const QString& name, const QIcon& fallback = QIcon());

// True when a drawing of ours exists under that name.
bool hasBundledIcon(const QString& name);

} // namespace jx::engine
