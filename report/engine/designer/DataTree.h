#pragma once
// The data tree: the report's data sets (by user name) with their fields,
// and the report's variables. A field dragged onto a band becomes a memo
// bound to it (see FieldDrag.h).
#include <QTreeWidget>

class TfrxReport;

namespace jx::engine {

class DataTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DataTree(TfrxReport& report, QWidget* parent = nullptr);
    ~DataTree() override;

    // Rebuilds the entries from the report's data-set list as it is now.
    void UpdateItems();

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;

private:
    TfrxReport& FReport;
};

} // namespace jx::engine
