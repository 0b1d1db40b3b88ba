// STUB: replaced by the tool bar's implementation.
#include "report/engine/designer/DesignerObjectToolBar.h"

namespace jx::engine {
DesignerObjectToolBar::DesignerObjectToolBar(DesignerDocument&, DesignerWorkspace&, QWidget* parent) : QToolBar(parent) {}
DesignerObjectToolBar::~DesignerObjectToolBar() = default;
QAction* DesignerObjectToolBar::ActionFor(const QMetaObject&) const { return nullptr; }
} // namespace jx::engine
