// STUB: replaced by the data tree's implementation.
#include "report/engine/designer/DataTree.h"

namespace jx::engine {
DataTree::DataTree(TfrxReport& report, QWidget* parent) : QTreeWidget(parent), FReport(report) {}
DataTree::~DataTree() = default;
void DataTree::UpdateItems() {}
QMimeData* DataTree::mimeData(const QList<QTreeWidgetItem*>& items) const { return QTreeWidget::mimeData(items); }
QStringList DataTree::mimeTypes() const { return QTreeWidget::mimeTypes(); }
} // namespace jx::engine
