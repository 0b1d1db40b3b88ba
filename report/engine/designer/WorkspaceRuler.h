#pragma once
// A ruler along the design surface in millimetres from the paper's top left
// corner, following the workspace's zoom and scrolling.
#include <QWidget>

namespace jx::engine {

class DesignerWorkspace;

class WorkspaceRuler : public QWidget {
    Q_OBJECT
public:
    WorkspaceRuler(DesignerWorkspace& workspace, Qt::Orientation orientation, QWidget* parent = nullptr);

    Qt::Orientation Orientation() const { return FOrientation; }
    // Where the paper's 0 mm lies along the ruler, in the ruler's pixels.
    int OriginPixel() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DesignerWorkspace& FWorkspace;
    Qt::Orientation FOrientation;
};

} // namespace jx::engine
