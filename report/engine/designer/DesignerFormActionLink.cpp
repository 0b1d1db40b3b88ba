#include "report/engine/designer/DesignerFormActionLink.h"

#include <QAction>
#include <QPointer>

namespace jx::engine {

QAction* linkedItem(QAction& command, LinkedItemKind kind, QObject* parent, const QString& objectName) {
    auto* item = new QAction(parent);
    item->setObjectName(objectName);
    QPointer<QAction> source(&command);
    auto follow = [item, source, kind] {
        if (!source) return;
        QString text = source->text();
        // QMenu shows what follows a tab as the item's shortcut text.
        if (kind == LinkedItemKind::MenuItem && !source->shortcut().isEmpty())
            text += QLatin1Char('\t') + source->shortcut().toString(QKeySequence::NativeText);
        item->setText(text);
        item->setIcon(source->icon());
        item->setToolTip(source->toolTip());
        item->setStatusTip(source->statusTip());
        item->setEnabled(source->isEnabled());
    };
    follow();
    QObject::connect(&command, &QAction::changed, item, follow);
    QObject::connect(item, &QAction::triggered, &command, [source] {
        if (source) source->trigger();
    });
    return item;
}

} // namespace jx::engine
