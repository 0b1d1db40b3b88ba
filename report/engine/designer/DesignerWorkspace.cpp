#include "report/engine/designer/DesignerWorkspace.h"

#include "report/engine/TfrxPage.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/WorkspaceCanvas.h"

#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace jx::engine {

namespace {
constexpr int kBorder = 20;  // grey room around the paper, pixels
constexpr int kGutter = 100; // left of the paper: the band labels
constexpr double kMinZoom = 0.25, kMaxZoom = 4.0;
} // namespace

struct DesignerWorkspace::Impl {
    QTabBar* tabs = nullptr;
    QScrollArea* scroll = nullptr;
    WorkspaceCanvas* canvas = nullptr;
    double zoom = 1.0;
    const QMetaObject* tool = nullptr;
    QStringList tabNames;  // the pages the tabs were built for
};

DesignerWorkspace::DesignerWorkspace(DesignerDocument& document, QWidget* parent)
    : QWidget(parent), FDocument(document), FImpl(std::make_unique<Impl>()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FImpl->tabs = new QTabBar(this);
    FImpl->tabs->setExpanding(false);
    FImpl->scroll = new QScrollArea(this);
    FImpl->scroll->setBackgroundRole(QPalette::Dark);
    FImpl->canvas = new WorkspaceCanvas(*this);
    FImpl->scroll->setWidget(FImpl->canvas);
    layout->addWidget(FImpl->tabs);
    layout->addWidget(FImpl->scroll, 1);

    const auto rebuildTabs = [this] {
        QStringList names;
        for (TfrxPage* page : FDocument.Pages()) names.push_back(page->Name());
        QSignalBlocker block(FImpl->tabs);
        if (names != FImpl->tabNames) {
            while (FImpl->tabs->count() > 0) FImpl->tabs->removeTab(FImpl->tabs->count() - 1);
            for (const QString& name : names) FImpl->tabs->addTab(name);
            FImpl->tabNames = names;
        }
        FImpl->tabs->setCurrentIndex(FDocument.CurrentPageIndex());
        FImpl->canvas->UpdateSize();
    };
    rebuildTabs();
    connect(FImpl->tabs, &QTabBar::currentChanged, this, [this](int index) { FDocument.SetCurrentPageIndex(index); });
    connect(&FDocument, &DesignerDocument::reportChanged, this, rebuildTabs);
    connect(&FDocument, &DesignerDocument::reportReloaded, this, rebuildTabs);
    connect(&FDocument, &DesignerDocument::currentPageChanged, this, rebuildTabs);
    connect(&FDocument, &DesignerDocument::selectionChanged, FImpl->canvas, qOverload<>(&QWidget::update));
}

DesignerWorkspace::~DesignerWorkspace() = default;

QTabBar& DesignerWorkspace::PageTabs() const { return *FImpl->tabs; }
QWidget& DesignerWorkspace::Canvas() const { return *FImpl->canvas; }

double DesignerWorkspace::Zoom() const { return FImpl->zoom; }

void DesignerWorkspace::SetZoom(double zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == FImpl->zoom) return;
    FImpl->zoom = zoom;
    FImpl->canvas->UpdateSize();
}

double DesignerWorkspace::PixelsPerMm() const { return 96.0 / 25.4 * FImpl->zoom; }

QPoint DesignerWorkspace::CanvasPointOf(const QPointF& pageMm) const {
    const double k = PixelsPerMm();
    return {kGutter + int(std::lround(pageMm.x() * k)), kBorder + int(std::lround(pageMm.y() * k))};
}

QPointF DesignerWorkspace::PageMmOf(const QPoint& canvasPoint) const {
    const double k = PixelsPerMm();
    return {(canvasPoint.x() - kGutter) / k, (canvasPoint.y() - kBorder) / k};
}

void DesignerWorkspace::SetInsertTool(const QMetaObject* cls) {
    FImpl->tool = cls;
    FImpl->canvas->setCursor(cls ? Qt::CrossCursor : Qt::ArrowCursor);
}

const QMetaObject* DesignerWorkspace::InsertTool() const { return FImpl->tool; }

} // namespace jx::engine
