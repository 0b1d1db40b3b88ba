/*
 * Shows the report's components as a tree whose items store an index path instead of a pointer;
 * objectAt turns that path back into the live object whenever it is needed. Picking items limits
 * them to one page, makes that page current in the document, then passes the objects to
 * DesignerDocument::Select. The document's selectionChanged, reportChanged and reportReloaded
 * signals come back through FollowSelection and UpdateItems. FUpdating is the shared guard: while
 * it is set, tree selection changes are not sent to the document. Both UpdateItems and
 * FollowSelection save and restore it, so they can run inside each other.
 */
#include "report/engine/designer/ObjectTree.h"

#include "report/engine/TfrxComponent.h"
#include "report/engine/TfrxPage.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/InspectorClassCaptions.h"

#include <QHash>
#include <functional>
#include <QSet>

namespace jx::engine {

namespace {

// Items name their object by its place below the report ("0/2/1"), which
// stays right for the objects an undo re-creates.
constexpr int kPathRole = Qt::UserRole;

// Climbs parents until it reaches the component that has none, prepending each Index. The report
// itself therefore gives the empty path, and child 1 of child 2 of child 0 gives "0/2/1".
QString pathOf(const TfrxComponent& object) {
    QStringList steps;
    for (const TfrxComponent* c = &object; c->Parent(); c = c->Parent()) steps.prepend(QString::number(c->Index()));
    return steps.join(QLatin1Char('/'));
}

// Inverse of pathOf. An empty path gives the report. A step that is not a number or is out of
// range for the current children gives nullptr: "0/5" under an object with three children resolves
// to null, not to some other object.
TfrxComponent* objectAt(TfrxComponent& report, const QString& path) {
    TfrxComponent* object = &report;
    if (path.isEmpty()) return object;
    for (const QStringView step : QStringView(path).split(u'/')) {
        const auto children = object->Objects();
        bool ok = false;
        const int index = step.toInt(&ok);
        if (!ok || index < 0 || index >= children.size()) return nullptr;
        object = children[index];
    }
    return object;
}

// A page counts as its own page; null input stays null.
TfrxPage* pageOf(TfrxComponent* object) {
    if (auto* page = qobject_cast<TfrxPage*>(object)) return page;
    return object ? object->Page() : nullptr;
}

// An unnamed object shows its class's base name before the caption, as "name: caption".
QString labelOf(const TfrxComponent& object) {
    const QString name = object.Name().isEmpty() ? TfrxComponent::BaseName(*object.metaObject()) : object.Name();
    return QStringLiteral("%1: %2").arg(name, InspectorClassCaption(*object.metaObject()));
}

} // namespace

ObjectTree::ObjectTree(DesignerDocument& document, QWidget* parent) : QTreeWidget(parent), FDocument(document) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Runs for every tree selection change, including those made by clearSelection and
    // setSelected, which is why it returns at once while FUpdating is set.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (FUpdating) return;
        QList<TfrxComponent*> objects;
        for (QTreeWidgetItem* item : selectedItems())
            if (TfrxComponent* o = objectAt(FDocument.Report(), item->data(0, kPathRole).toString())) objects << o;
        // Objects of one page at a time: the page of the item picked last.
        TfrxPage* page = nullptr;
        // The current item counts only while it is still selected, so ctrl-clicking an entry off
        // does not choose the page.
        if (QTreeWidgetItem* current = currentItem(); current && current->isSelected())
            if (TfrxComponent* o = objectAt(FDocument.Report(), current->data(0, kPathRole).toString()))
                page = pageOf(o);
        if (!page && !objects.isEmpty()) page = pageOf(objects.front());
        // Objects with no page, such as the report root, are kept; objects on any other page are
        // dropped.
        if (page) objects.removeIf([page](TfrxComponent* o) { return pageOf(o) && pageOf(o) != page; });

        // The guard stops the document's selectionChanged from re-marking the tree halfway.
        // FollowSelection afterwards unmarks the items that were filtered out.
        FUpdating = true;
        if (page) {
            // A page missing from Pages() gives -1 and leaves the current page alone.
            const int index = int(FDocument.Pages().indexOf(page));
            if (index >= 0 && index != FDocument.CurrentPageIndex()) FDocument.SetCurrentPageIndex(index);
        }
        FDocument.Select(objects);
        FUpdating = false;
        FollowSelection();
    });
    connect(&document, &DesignerDocument::selectionChanged, this, [this] {
        if (!FUpdating) FollowSelection();
    });
    connect(&document, &DesignerDocument::reportChanged, this, &ObjectTree::UpdateItems);
    connect(&document, &DesignerDocument::reportReloaded, this, &ObjectTree::UpdateItems);
    UpdateItems();
}

ObjectTree::~ObjectTree() {
    // Clearing the entries must not select anything in the document.
    FUpdating = true;
    // Cuts the tree's own itemSelectionChanged connection before the base destructor clears the
    // items.
    disconnect(this, nullptr, this, nullptr);
}

void ObjectTree::UpdateItems() {
    const bool wasUpdating = FUpdating;
    FUpdating = true;
    // Collapsed entries stay collapsed; everything else opens.
    QSet<QString> collapsed;
    // Collapsed state is keyed by path because every item is recreated below.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->childCount() && !(*it)->isExpanded()) collapsed.insert((*it)->data(0, kPathRole).toString());
    clear();

    TfrxReport& report = FDocument.Report();
    auto* root = new QTreeWidgetItem(this, {labelOf(report)});
    root->setData(0, kPathRole, QString());
    // Pages in the order the designer shows them; everything below in
    // template order.
    std::function<void(QTreeWidgetItem*, TfrxComponent&)> addChildren = [&](QTreeWidgetItem* parent,
                                                                             TfrxComponent& object) {
        for (TfrxComponent* child : object.Objects()) {
            auto* item = new QTreeWidgetItem(parent, {labelOf(*child)});
            item->setData(0, kPathRole, pathOf(*child));
            addChildren(item, *child);
        }
    };
    // Pages come first in the document's order. Report children missing from that list follow, and
    // the loop below skips null entries.
    QList<TfrxPage*> pages = FDocument.Pages();
    for (TfrxComponent* child : report.Objects())
        if (auto* page = qobject_cast<TfrxPage*>(child); !page || !pages.contains(page)) pages << page;
    for (TfrxPage* page : pages) {
        if (!page) continue;
        auto* item = new QTreeWidgetItem(root, {labelOf(*page)});
        item->setData(0, kPathRole, pathOf(*page));
        addChildren(item, *page);
    }
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        (*it)->setExpanded(!collapsed.contains((*it)->data(0, kPathRole).toString()));
    // Restored rather than cleared, because a caller may already hold the guard.
    FUpdating = wasUpdating;
    FollowSelection();
}

void ObjectTree::FollowSelection() {
    const bool wasUpdating = FUpdating;
    FUpdating = true;
    QSet<QString> paths;
    for (TfrxComponent* o : FDocument.Selection())
        if (o->Report() == &FDocument.Report()) paths.insert(o == &FDocument.Report() ? QString() : pathOf(*o));
    clearSelection();
    QTreeWidgetItem* first = nullptr;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (!paths.contains((*it)->data(0, kPathRole).toString())) continue;
        (*it)->setSelected(true);
        if (!first) first = *it;
    }
    if (first) {
        // NoUpdate makes the first marked item, in tree order, current without replacing the
        // selection just built.
        setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
        scrollToItem(first);
    }
    FUpdating = wasUpdating;
}

} // namespace jx::engine
