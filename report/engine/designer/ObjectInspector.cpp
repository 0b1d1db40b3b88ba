// STUB: replaced by the inspector's implementation.
#include "report/engine/designer/ObjectInspector.h"

#include <QTreeWidget>
#include <QVBoxLayout>

namespace jx::engine {
struct ObjectInspector::Impl {
    QTreeWidget* grid = nullptr;
};
ObjectInspector::ObjectInspector(DesignerDocument&, QWidget*, QWidget* parent)
    : QWidget(parent), FImpl(std::make_unique<Impl>()) {
    FImpl->grid = new QTreeWidget(this);
    (new QVBoxLayout(this))->addWidget(FImpl->grid);
}
ObjectInspector::~ObjectInspector() = default;
void ObjectInspector::CancelEdit() {}
bool ObjectInspector::SetPropertyText(const QString&, const QString&) { return false; }
bool ObjectInspector::EditProperty(const QString&) { return false; }
QTreeWidget& ObjectInspector::Grid() const { return *FImpl->grid; }
} // namespace jx::engine
