#pragma once
// The object tree: the report's pages, bands, views and data sets as the
// template nests them. Picking an entry selects the object (and shows its
// page); the tree follows the document's selection and changes.
#include <QTreeWidget>

namespace jx::engine {

class DesignerDocument;

class ObjectTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit ObjectTree(DesignerDocument& document, QWidget* parent = nullptr);
    ~ObjectTree() override;

    // Rebuilds the entries from the report.
    void UpdateItems();

private:
    // Marks the entries of the document's selection.
    void FollowSelection();

    DesignerDocument& FDocument;
    bool FUpdating = false;
};

} // namespace jx::engine
