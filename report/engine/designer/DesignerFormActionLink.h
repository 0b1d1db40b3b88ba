#pragma once
// A menu item or tool bar button that stands for a command of the designer
// window: it shows the command's caption, icon and enabled state and runs
// the command. Hiding the item leaves the command (and its shortcut) alone.
#include <QString>

class QAction;
class QObject;

namespace jx::engine {

enum class LinkedItemKind { MenuItem, ToolButton };

// A new action owned by `parent` that follows `command`. A menu item shows
// the command's shortcut as text only: the shortcut itself stays with the
// command, so it works whether or not the item is shown.
QAction* linkedItem(QAction& command, LinkedItemKind kind, QObject* parent, const QString& objectName);

} // namespace jx::engine
