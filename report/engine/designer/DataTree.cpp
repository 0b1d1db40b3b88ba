/*
 * Fills a one-column, drag-only tree from the report: one top-level entry per data set user name
 * with its fields below it, then a variables branch with one entry per variable. Each entry keeps
 * its ItemKind, and for data sets and fields the data set's user name, in item data roles that
 * KindOf and DataSetNameOf read back. UpdateItems rebuilds the whole tree and restores expansion
 * and selection by kind and caption. mimeData turns a dragged field into drag data through
 * fieldMimeData.
 */
#include "report/engine/designer/DataTree.h"

#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/designer/FieldDrag.h"

#include <QSet>

namespace jx::engine {

namespace {

QString kindKey(DataTree::ItemKind kind, const QString& name) {
    // Joins kind and caption, so a data set "Orders" gives "1:Orders" and a field of the same
    // caption gets a different key.
    return QString::number(int(kind)) + QLatin1Char(':') + name;
}

} // namespace

DataTree::DataTree(TfrxReport& report, QWidget* parent) : QTreeWidget(parent), FReport(report) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // The first build runs here, so the tree is filled as soon as it exists.
    UpdateItems();
}

DataTree::~DataTree() = default;

DataTree::ItemKind DataTree::KindOf(const QTreeWidgetItem& item) {
    return ItemKind(item.data(0, kKindRole).toInt());
}

QString DataTree::DataSetNameOf(const QTreeWidgetItem& item) {
    return item.data(0, kDataSetRole).toString();
}

QTreeWidgetItem* DataTree::DataSetItem(const QString& userName) const {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        // The caption match is exact and case-sensitive.
        if (KindOf(*item) == DataSetItemKind && item->text(0) == userName) return item;
    }
    return nullptr;
}

QTreeWidgetItem* DataTree::VariablesItem() const {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (KindOf(*topLevelItem(i)) == VariablesItemKind) return topLevelItem(i);
    }
    return nullptr;
}

QTreeWidgetItem* DataTree::makeItem(QTreeWidgetItem* parent, ItemKind kind, const QString& text,
                                    const QString& dataSet) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, kKindRole, int(kind));
    item->setData(0, kDataSetRole, dataSet);
    // Only fields leave the tree by dragging.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (kind == FieldItemKind) flags |= Qt::ItemIsDragEnabled;
    item->setFlags(flags);
    return item;
}

void DataTree::UpdateItems() {
    // What the author had open and selected survives the rebuild where the
    // entries still exist.
    QSet<QString> expanded;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        if (item->isExpanded()) expanded.insert(kindKey(KindOf(*item), item->text(0)));
    }
    QString selectedKey;
    QString selectedParentKey;
    // The selection is remembered by its own key and its parent's key, so a field is reselected
    // only under a data set with the same caption.
    if (const QTreeWidgetItem* current = currentItem()) {
        selectedKey = kindKey(KindOf(*current), current->text(0));
        if (const QTreeWidgetItem* parent = current->parent())
            selectedParentKey = kindKey(KindOf(*parent), parent->text(0));
    }
    // The variables branch opens by default on the first build only. After that it stays as the
    // author left it.
    const bool firstBuild = FBuilt == false;
    FBuilt = true;

    // clear() deletes every item, which is why the keys above are taken first.
    clear();
    QTreeWidgetItem* reselect = nullptr;
    const auto remember = [&](QTreeWidgetItem* item) {
        const QTreeWidgetItem* parent = item->parent();
        const QString parentKey = parent ? kindKey(KindOf(*parent), parent->text(0)) : QString();
        // The first entry matching both keys is reselected. Top-level entries have an empty parent
        // key.
        if (!reselect && kindKey(KindOf(*item), item->text(0)) == selectedKey && parentKey == selectedParentKey)
            reselect = item;
    };

    const TfrxReportDataSets& list = FReport.DataSets();
    QSet<QString> shown;
    for (int i = 0; i < list.Count(); ++i) {
        const TfrxDataSet* dataSet = list.Items(i);
        // A data set listed twice is shown once.
        if (!dataSet || shown.contains(dataSet->UserName().toLower())) continue;
        // Duplicates are found by the lower-cased user name, so "Orders" and "orders" appear once,
        // under the first listed.
        shown.insert(dataSet->UserName().toLower());
        QTreeWidgetItem* item = makeItem(nullptr, DataSetItemKind, dataSet->UserName(), dataSet->UserName());
        remember(item);
        for (const QString& field : dataSet->GetFieldList()) remember(makeItem(item, FieldItemKind, field, dataSet->UserName()));
        item->setExpanded(expanded.contains(kindKey(DataSetItemKind, item->text(0))));
    }

    // The variables branch always follows the data sets and appears even when the report has no
    // variables.
    QTreeWidgetItem* variables = makeItem(nullptr, VariablesItemKind, QStringLiteral("变量"), QString());
    remember(variables);
    for (const TfrxVariable& variable : FReport.Variables().Items())
        remember(makeItem(variables, VariableItemKind, variable.Name, QString()));
    variables->setExpanded(firstBuild || expanded.contains(kindKey(VariablesItemKind, variables->text(0))));

    if (reselect) setCurrentItem(reselect);
}

QMimeData* DataTree::mimeData(const QList<QTreeWidgetItem*>& items) const {
    for (const QTreeWidgetItem* item : items) {
        // Only the first field among the dragged items is carried, and release hands ownership of
        // the data to the caller.
        if (item && KindOf(*item) == FieldItemKind) return fieldMimeData(DataSetNameOf(*item), item->text(0)).release();
    }
    return nullptr;
}

QStringList DataTree::mimeTypes() const { return {QString::fromLatin1(kFieldMimeType)}; }

} // namespace jx::engine
