// The designer's data tree: the report's data sets and their fields, the
// variables, rebuilding from the data-set list, and dragging fields.
#include "report/JxReport.h"
#include "report/engine/TfrxDesigner.h"
#include "report/engine/designer/DataTree.h"
#include "report/engine/designer/FieldDrag.h"
#include "tests/support/RecordingPresenter.h"

#include <QMimeData>
#include <gtest/gtest.h>
#include <memory>

using jx::engine::DataTree;

namespace {

// Each data set has a code field captioned 编号, a name field with no caption, and one record.
QString dataSet(const QString& id, const QString& caption) {
    return QStringLiteral("<dataset id='%1' caption='%2'><fields><f id='code' cp='编号'/><f id='name'/></fields>"
                          "<tr><td>1</td><td>甲</td></tr></dataset>")
        .arg(id, caption);
}

QString inRoot(const QString& body) { return QStringLiteral("<root>") + body + QStringLiteral("</root>"); }

// Texts of the direct children only, in order.
QStringList texts(const QTreeWidgetItem* parent) {
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i) names << parent->child(i)->text(0);
    return names;
}

class DataTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = std::make_unique<QObject>();
        new TfrxDesigner(owner.get());  // report documents need the global designer component
        report = new TJxReport(owner.get());
        // The two data sets are listed in this order, and the tree shows them under their
        // captions.
        report->setDataXML(inRoot(dataSet(QStringLiteral("o"), QStringLiteral("订单")) +
                                  dataSet(QStringLiteral("c"), QStringLiteral("Customers"))));
        // Title's value is a quoted string and Rate's is a number; the tree shows only the names.
        report->Variables().SetValue(QStringLiteral("Title"), QStringLiteral("'销售'"));
        report->Variables().SetValue(QStringLiteral("Rate"), QStringLiteral("0.13"));
        // The tree is built once here. Later changes to the report show only after UpdateItems.
        tree = std::make_unique<DataTree>(*report);
    }

    QStringList topLevel() const {
        QStringList names;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) names << tree->topLevelItem(i)->text(0);
        return names;
    }

    // Drag data as the view's model hands it to a drag.
    std::unique_ptr<QMimeData> dragged(QTreeWidgetItem* item) const {
        // Builds the column-0 index from the item's row and parent, as the view does when a drag
        // starts. The test expects mimeData to return null for items that cannot be dragged.
        const QModelIndex index = tree->model()->index(tree->indexFromItem(item).row(), 0,
                                                       tree->indexFromItem(item).parent());
        return std::unique_ptr<QMimeData>(tree->model()->mimeData({index}));
    }

    jx::test::RecordedBoxes boxes;
    std::unique_ptr<QObject> owner;
    TJxReport* report = nullptr;  // owned by owner
    std::unique_ptr<DataTree> tree;
};

TEST_F(DataTreeTest, ListsTheBoundDataSetsWithTheirFieldsAndTheVariables) {
    // Data sets come first, in setDataXML order, and the variables branch comes last.
    EXPECT_EQ(topLevel(), QStringList({"订单", "Customers", "变量"}));

    QTreeWidgetItem* orders = tree->DataSetItem(QStringLiteral("订单"));
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(DataTree::KindOf(*orders), DataTree::DataSetItemKind);
    EXPECT_EQ(texts(orders), QStringList({"编号", "name"}));  // fields under the names the report uses
    for (int i = 0; i < orders->childCount(); ++i) {
        EXPECT_EQ(DataTree::KindOf(*orders->child(i)), DataTree::FieldItemKind);
        EXPECT_EQ(DataTree::DataSetNameOf(*orders->child(i)), QStringLiteral("订单"));
    }

    QTreeWidgetItem* variables = tree->VariablesItem();
    ASSERT_NE(variables, nullptr);
    // Variables appear in the order they were set.
    EXPECT_EQ(texts(variables), QStringList({"Title", "Rate"}));
    EXPECT_EQ(DataTree::KindOf(*variables->child(0)), DataTree::VariableItemKind);
    // Loading must show no message box.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DataTreeTest, ShowsTheListAsItWasUntilRebuilt) {
    // The new data set is already in the report's list, but the tree does not show it yet.
    report->setDataXML(inRoot(dataSet(QStringLiteral("g"), QStringLiteral("Goods"))));
    EXPECT_EQ(topLevel(), QStringList({"订单", "Customers", "变量"}));

    tree->UpdateItems();
    // setDataXML added Goods after the two earlier data sets rather than replacing them.
    EXPECT_EQ(topLevel(), QStringList({"订单", "Customers", "Goods", "变量"}));

    // Deleting the first entry removes 订单. Clearing the variables leaves the branch in place but
    // empty.
    report->DataSets().Delete(0);
    report->Variables().Clear();
    tree->UpdateItems();
    EXPECT_EQ(topLevel(), QStringList({"Customers", "Goods", "变量"}));
    EXPECT_EQ(tree->VariablesItem()->childCount(), 0);
}

TEST_F(DataTreeTest, RebuildingKeepsWhatWasOpenAndSelected) {
    tree->DataSetItem(QStringLiteral("Customers"))->setExpanded(true);
    tree->VariablesItem()->setExpanded(false);
    // Selects name, the second field of Customers.
    tree->setCurrentItem(tree->DataSetItem(QStringLiteral("Customers"))->child(1));

    report->setDataXML(inRoot(dataSet(QStringLiteral("g"), QStringLiteral("Goods"))));
    tree->UpdateItems();

    // Expansion is carried over by data-set name. 订单 and the new Goods start collapsed, and the
    // variables branch stays collapsed.
    EXPECT_TRUE(tree->DataSetItem(QStringLiteral("Customers"))->isExpanded());
    EXPECT_FALSE(tree->DataSetItem(QStringLiteral("订单"))->isExpanded());
    EXPECT_FALSE(tree->DataSetItem(QStringLiteral("Goods"))->isExpanded());
    EXPECT_FALSE(tree->VariablesItem()->isExpanded());
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("name"));
    EXPECT_EQ(DataTree::DataSetNameOf(*tree->currentItem()), QStringLiteral("Customers"));

    // A selection whose entry is gone leaves nothing selected.
    report->DataSets().Clear();
    tree->UpdateItems();
    EXPECT_EQ(topLevel(), QStringList({"变量"}));
    EXPECT_EQ(tree->currentItem(), nullptr);
}

TEST_F(DataTreeTest, AFieldDragsAsItsDataSetAndField) {
    // The model offers a single MIME type for drags.
    EXPECT_EQ(tree->model()->mimeTypes(), QStringList({QString::fromLatin1(jx::engine::kFieldMimeType)}));

    QTreeWidgetItem* field = tree->DataSetItem(QStringLiteral("订单"))->child(0);
    EXPECT_TRUE(field->flags() & Qt::ItemIsDragEnabled);
    const auto mime = dragged(field);
    ASSERT_NE(mime, nullptr);
    // Decodes the pair (data set, field). The field comes back under its caption 编号, not its id
    // code.
    const auto dropped = jx::engine::fieldOfMimeData(*mime);
    ASSERT_TRUE(dropped.has_value());
    EXPECT_EQ(dropped->first, QStringLiteral("订单"));
    EXPECT_EQ(dropped->second, QStringLiteral("编号"));

    // Data sets, the variables branch and variables are no fields.
    for (QTreeWidgetItem* other : {tree->DataSetItem(QStringLiteral("订单")), tree->VariablesItem(),
                                   tree->VariablesItem()->child(0)}) {
        EXPECT_FALSE(other->flags() & Qt::ItemIsDragEnabled) << other->text(0).toStdString();
        EXPECT_EQ(dragged(other), nullptr) << other->text(0).toStdString();
    }
}

TEST(DataTreePlainReport, AnEmptyReportShowsOnlyTheVariablesBranch) {
    QObject owner;
    TfrxReport report(&owner);
    DataTree tree(report);
    // With no data sets, the tree still has the variables branch. DataSetItem returns null for an
    // unknown name.
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0), tree.VariablesItem());
    EXPECT_EQ(tree.DataSetItem(QStringLiteral("x")), nullptr);
}

} // namespace
