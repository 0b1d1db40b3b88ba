#pragma once
// The object tool bar: a select tool, the bands (a drop-down of every band
// class) and the objects of TfrxObjectCollection (memo, picture, line,
// shape, registered data sets such as server SQL data sets). Picking a view
// sets the workspace's insert tool; picking a band or a data set inserts it
// at once. While a dialog page is on view, the dialog controls take the
// place of the bands and views.
#include <QToolBar>
#include <memory>

namespace jx::engine {

class DesignerDocument;
class DesignerWorkspace;

class DesignerObjectToolBar : public QToolBar {
    Q_OBJECT
public:
    DesignerObjectToolBar(DesignerDocument& document, DesignerWorkspace& workspace, QWidget* parent = nullptr);
    ~DesignerObjectToolBar() override;

    // The action that inserts or arms that class (tests trigger it), or null.
    QAction* ActionFor(const QMetaObject& cls) const;
    // The select tool (checked while no insert tool is armed).
    QAction* SelectAction() const;

    // Takes objects registered since, and the global designer component's
    // restrictions (drDontInsertObject disables every insertion).
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

} // namespace jx::engine
