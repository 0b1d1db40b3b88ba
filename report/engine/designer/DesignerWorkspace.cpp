#include "report/engine/designer/DesignerWorkspace.h"

#include "report/engine/TfrxPage.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/WorkspaceCanvas.h"
#include "report/engine/designer/WorkspaceRuler.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <cmath>

namespace jx::engine {

namespace {
constexpr int kBorder = 20;  // grey room around the paper, pixels
constexpr int kGutter = 100; // left of the paper: the band labels
constexpr double kGridMm = 2.0;
const QColor kBackdrop(160, 160, 160);

// Rulers follow the canvas wherever the scroll area puts it.
class CanvasWatcher : public QObject {
public:
    CanvasWatcher(QWidget& canvas, std::function<void()> moved)
        : QObject(&canvas), FMoved(std::move(moved)) { canvas.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) FMoved();
        return false;
    }

private:
    std::function<void()> FMoved;
};
} // namespace

struct DesignerWorkspace::Impl {
    QTabBar* tabs = nullptr;
    WorkspaceRuler* hRuler = nullptr;
    WorkspaceRuler* vRuler = nullptr;
    bool snap = false;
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
    FImpl->scroll->setObjectName(QStringLiteral("WorkspaceScroll"));
    // One backdrop around the paper, which sits centred however wide the view.
    QPalette backdrop = FImpl->scroll->palette();
    backdrop.setColor(QPalette::Dark, kBackdrop);
    FImpl->scroll->setPalette(backdrop);
    FImpl->scroll->setBackgroundRole(QPalette::Dark);
    FImpl->scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FImpl->canvas = new WorkspaceCanvas(*this);
    FImpl->scroll->setWidget(FImpl->canvas);
    FImpl->hRuler = new WorkspaceRuler(*this, Qt::Horizontal, this);
    FImpl->vRuler = new WorkspaceRuler(*this, Qt::Vertical, this);
    auto* rulers = new QGridLayout;
    rulers->setSpacing(0);
    rulers->setContentsMargins(0, 0, 0, 0);
    rulers->addWidget(FImpl->hRuler, 0, 1);
    rulers->addWidget(FImpl->vRuler, 1, 0);
    rulers->addWidget(FImpl->scroll, 1, 1);
    layout->addWidget(FImpl->tabs);
    layout->addLayout(rulers, 1);
    const auto updateRulers = [this] {
        FImpl->hRuler->update();
        FImpl->vRuler->update();
    };
    connect(FImpl->scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, updateRulers);
    connect(FImpl->scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, updateRulers);
    new CanvasWatcher(*FImpl->canvas, updateRulers); // owned by the canvas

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
    FImpl->hRuler->update();
    FImpl->vRuler->update();
    emit zoomChanged(zoom);
}

bool DesignerWorkspace::SnapToGrid() const { return FImpl->snap; }

void DesignerWorkspace::SetSnapToGrid(bool snap) {
    FImpl->snap = snap;
    FImpl->canvas->update();
}

double DesignerWorkspace::GridMm() const { return kGridMm; }

double DesignerWorkspace::SnappedDelta(double edgeMm, double deltaMm) const {
    if (!FImpl->snap) return deltaMm;
    return std::round((edgeMm + deltaMm) / kGridMm) * kGridMm - edgeMm;
}

WorkspaceRuler& DesignerWorkspace::Ruler(Qt::Orientation orientation) const {
    return orientation == Qt::Horizontal ? *FImpl->hRuler : *FImpl->vRuler;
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
