// STUB: replaced by the tree's implementation.
#include "report/engine/designer/ObjectTree.h"

namespace jx::engine {
ObjectTree::ObjectTree(DesignerDocument& document, QWidget* parent) : QTreeWidget(parent), FDocument(document) {}
ObjectTree::~ObjectTree() = default;
void ObjectTree::UpdateItems() {}
} // namespace jx::engine
