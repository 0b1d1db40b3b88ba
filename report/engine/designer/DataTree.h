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
    // What an entry of the tree stands for.
    enum ItemKind { DataSetItemKind = 1, FieldItemKind, VariablesItemKind, VariableItemKind };
    static constexpr int kKindRole = Qt::UserRole + 1;
    static constexpr int kDataSetRole = Qt::UserRole + 2;  // the data set's user name, for fields

    explicit DataTree(TfrxReport& report, QWidget* parent = nullptr);
    ~DataTree() override;

    // Rebuilds the entries from the report's data-set list as it is now.
    void UpdateItems();

    static ItemKind KindOf(const QTreeWidgetItem& item);
    static QString DataSetNameOf(const QTreeWidgetItem& item);
    // The top-level entry of a data set, and the branch of the variables.
    QTreeWidgetItem* DataSetItem(const QString& userName) const;
    QTreeWidgetItem* VariablesItem() const;

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;

private:
    QTreeWidgetItem* makeItem(QTreeWidgetItem* parent, ItemKind kind, const QString& text, const QString& dataSet);

    TfrxReport& FReport;
    bool FBuilt = false;
};

} // namespace jx::engine
