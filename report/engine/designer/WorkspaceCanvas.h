#pragma once
// The drawing and editing surface of the design workspace: paints the
// current page, selects, moves and resizes objects with mouse and keyboard,
// inserts with the workspace's insert tool and takes dropped data fields.
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

class TfrxBand;
class TfrxComponent;

namespace jx::engine {

class DesignerWorkspace;

class WorkspaceCanvas : public QWidget {
    Q_OBJECT
public:
    explicit WorkspaceCanvas(DesignerWorkspace& workspace, QWidget* parent = nullptr);

    // Follows the page's size at the workspace's zoom.
    void UpdateSize();
    QSize sizeHint() const override;

    // What lies under a canvas point: the topmost view, else the band (or
    // the data set on the data page); null for none.
    TfrxComponent* ObjectAt(const QPoint& point) const;
    TfrxBand* BandAt(const QPoint& point) const;
    // The topmost dialog control inside `container` under the point, or null.
    TfrxComponent* ControlAt(const TfrxComponent& container, const QPoint& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Drag { None, Move, Resize, Rubber, Insert };
    // Handles: 0..7 clockwise from the top left corner.
    QRect PixelRect(const TfrxComponent& object) const;
    QList<QRect> HandlesOf(const TfrxComponent& object) const;
    int HandleAt(const QPoint& point, TfrxComponent** owner) const;
    // A band's label left of the paper: clicking selects the band, dragging
    // moves it among the others.
    QRect LabelRect(const TfrxBand& band) const;
    bool OnBandLabel(const TfrxBand& band, const QPoint& point) const;
    void FinishDrag(const QPoint& point);
    void Insert(const QPoint& from, const QPoint& to);
    // Runs a designer command; failures are shown, never thrown into Qt.
    void Guarded(const std::function<void()>& command);

    DesignerWorkspace& FWorkspace;
    Drag FDrag = Drag::None;
    QPoint FPressAt;
    QPoint FCurrentAt;
    int FHandle = -1;
    QList<QPointer<TfrxComponent>> FRubberBase; // kept when Shift extends the selection
};

} // namespace jx::engine
