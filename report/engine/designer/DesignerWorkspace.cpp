// STUB: replaced by the workspace's implementation.
#include "report/engine/designer/DesignerWorkspace.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace jx::engine {
struct DesignerWorkspace::Impl {
    QTabBar* tabs = nullptr;
    QWidget* canvas = nullptr;
    double zoom = 1.0;
    const QMetaObject* tool = nullptr;
};
DesignerWorkspace::DesignerWorkspace(DesignerDocument& document, QWidget* parent)
    : QWidget(parent), FDocument(document), FImpl(std::make_unique<Impl>()) {
    auto* layout = new QVBoxLayout(this);
    FImpl->tabs = new QTabBar(this);
    FImpl->canvas = new QWidget(this);
    layout->addWidget(FImpl->tabs);
    layout->addWidget(FImpl->canvas, 1);
}
DesignerWorkspace::~DesignerWorkspace() = default;
QTabBar& DesignerWorkspace::PageTabs() const { return *FImpl->tabs; }
QWidget& DesignerWorkspace::Canvas() const { return *FImpl->canvas; }
double DesignerWorkspace::Zoom() const { return FImpl->zoom; }
void DesignerWorkspace::SetZoom(double zoom) { FImpl->zoom = zoom; }
double DesignerWorkspace::PixelsPerMm() const { return 96.0 / 25.4 * FImpl->zoom; }
QPoint DesignerWorkspace::CanvasPointOf(const QPointF& mm) const { return (mm * PixelsPerMm()).toPoint(); }
QPointF DesignerWorkspace::PageMmOf(const QPoint& p) const { return QPointF(p) / PixelsPerMm(); }
void DesignerWorkspace::SetInsertTool(const QMetaObject* cls) { FImpl->tool = cls; }
const QMetaObject* DesignerWorkspace::InsertTool() const { return FImpl->tool; }
} // namespace jx::engine
