#pragma once
// The design surface: page tabs (data page and report pages) over the
// current page drawn at its paper size in millimetres, centred, with its
// bands and objects, between rulers in millimetres. Objects are selected, moved and resized with mouse and keyboard;
// with an insert tool set, a click or drag on a band inserts that class; a
// data-set field dropped on a band becomes a memo bound to it.
#include <QWidget>
#include <memory>

class QTabBar;
class TfrxComponent;

namespace jx::engine {

class DesignerDocument;

class DesignerWorkspace : public QWidget {
    Q_OBJECT
public:
    DesignerWorkspace(DesignerDocument& document, QWidget* parent = nullptr);
    ~DesignerWorkspace() override;

    DesignerDocument& Document() const { return FDocument; }
    QTabBar& PageTabs() const;
    // The widget that draws the page and takes mouse, keyboard and drops.
    QWidget& Canvas() const;

    double Zoom() const;
    void SetZoom(double zoom);
    static constexpr double kMinZoom = 0.25, kMaxZoom = 4.0;
    // Canvas pixels per millimetre at the current zoom.
    double PixelsPerMm() const;
    // Canvas position of a point given in millimetres on the current page
    // (relative to the page's top left paper corner), and back.
    QPoint CanvasPointOf(const QPointF& pageMm) const;
    QPointF PageMmOf(const QPoint& canvasPoint) const;

    // Snapping to the grid: dragged objects and edges land on grid lines.
    bool SnapToGrid() const;
    void SetSnapToGrid(bool snap);
    double GridMm() const;
    // The change of `edgeMm` by `deltaMm`, moved to land on the grid when
    // snapping.
    double SnappedDelta(double edgeMm, double deltaMm) const;

    class WorkspaceRuler& Ruler(Qt::Orientation orientation) const;

    // The class the next click or drag inserts (null: selecting).
    void SetInsertTool(const QMetaObject* cls);
    const QMetaObject* InsertTool() const;

signals:
    void zoomChanged(double zoom);
    // An insertion ended (the tool goes back to selecting).
    void insertToolUsed();
    // An object was double-clicked: the window opens its editor (a memo's
    // text editor, a data set's SQL editor).
    void objectEditRequested(TfrxComponent* object);

private:
    struct Impl;
    DesignerDocument& FDocument;
    std::unique_ptr<Impl> FImpl;
};

} // namespace jx::engine
