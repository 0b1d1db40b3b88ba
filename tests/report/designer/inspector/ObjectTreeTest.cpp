// The object tree: the report's objects as the template nests them; picking
// an entry selects the object and shows its page; the tree follows the
// document's selection and changes without echoing them back.
#include "report/engine/designer/ObjectTree.h"
#include "tests/report/designer/inspector/InspectorFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace jx::test {
namespace {

class ObjectTreeTest : public InspectorFixture {
protected:
    ObjectTreeTest() : tree(*document) {
        tree.resize(300, 500);
        tree.show();
    }

    // Entries as "label" lines indented by depth.
    QStringList outline() const {
        QStringList lines;
        for (QTreeWidgetItemIterator it(const_cast<engine::ObjectTree*>(&tree)); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
            lines << QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0);
        }
        return lines;
    }
    QTreeWidgetItem* entry(const QString& label) const {
        const auto found = tree.findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    QStringList selectedLabels() const {
        QStringList labels;
        for (QTreeWidgetItem* item : tree.selectedItems()) labels << item->text(0);
        labels.sort();
        return labels;
    }
    QStringList selectedNames() const {
        QStringList names;
        for (TfrxComponent* o : document->Selection()) names << o->Name();
        names.sort();
        return names;
    }
    void click(const QString& label, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTreeWidgetItem* item = entry(label);
        ASSERT_NE(item, nullptr) << label.toStdString();
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers, tree.visualItemRect(item).center());
    }
    int pageIndex(const QString& name) const {
        return int(document->Pages().indexOf(qobject_cast<TfrxPage*>(object(name))));
    }

    engine::ObjectTree tree;
};

TEST_F(ObjectTreeTest, EntriesFollowTheTemplatesNestingWithNameAndClassCaption) {
    const QStringList lines = outline();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(": 报表"))) << lines[0].toStdString();
    EXPECT_EQ(lines.mid(1), (QStringList{
                                QStringLiteral("  Data: 数据页"),
                                QStringLiteral("    Users: 用户数据集"),
                                QStringLiteral("  Page1: 报表页"),
                                QStringLiteral("    MasterData1: 主数据"),
                                QStringLiteral("      Memo1: 文本"),
                                QStringLiteral("      Memo2: 文本"),
                                QStringLiteral("      Shape1: 图形"),
                            }));
}

TEST_F(ObjectTreeTest, PickingAnEntrySelectsItsObjectAndShowsItsPage) {
    QSignalSpy selections(document.get(), &engine::DesignerDocument::selectionChanged);
    click(QStringLiteral("Users: 用户数据集"));
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("Users")});
    EXPECT_EQ(document->CurrentPageIndex(), pageIndex(QStringLiteral("Data")));
    EXPECT_EQ(selections.count(), 1) << "one selection, not echoed back";

    click(QStringLiteral("Memo2: 文本"));
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("Memo2")});
    EXPECT_EQ(document->CurrentPageIndex(), pageIndex(QStringLiteral("Page1")));
    EXPECT_EQ(inspector->Grid().topLevelItem(0)->text(1), QStringLiteral("Memo2")) << "the inspector follows";

    click(QStringLiteral("Shape1: 图形"), Qt::ControlModifier);
    EXPECT_EQ(selectedNames(), (QStringList{QStringLiteral("Memo2"), QStringLiteral("Shape1")}));
}

TEST_F(ObjectTreeTest, TheTreeFollowsTheDocumentsSelectionWithoutFeedback) {
    QSignalSpy selections(document.get(), &engine::DesignerDocument::selectionChanged);
    select({QStringLiteral("Memo1"), QStringLiteral("Shape1")});
    EXPECT_EQ(selectedLabels(), (QStringList{QStringLiteral("Memo1: 文本"), QStringLiteral("Shape1: 图形")}));
    EXPECT_EQ(selections.count(), 1);
    EXPECT_EQ(selectedNames(), (QStringList{QStringLiteral("Memo1"), QStringLiteral("Shape1")}));

    document->ClearSelection();
    EXPECT_TRUE(tree.selectedItems().isEmpty());
    EXPECT_EQ(selections.count(), 2);
}

TEST_F(ObjectTreeTest, TheTreeFollowsChangesUndoAndRedo) {
    select({QStringLiteral("Memo1")});
    document->Change(QStringLiteral("rename"),
                     [this] { object(QStringLiteral("Memo1"))->SetName(QStringLiteral("Total")); });
    EXPECT_NE(entry(QStringLiteral("Total: 文本")), nullptr);
    EXPECT_EQ(entry(QStringLiteral("Memo1: 文本")), nullptr);

    document->Undo();
    EXPECT_NE(entry(QStringLiteral("Memo1: 文本")), nullptr);
    EXPECT_EQ(entry(QStringLiteral("Total: 文本")), nullptr);
    // Entries of re-created objects still select them.
    click(QStringLiteral("Memo1: 文本"));
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("Memo1")});

    auto* memo = document->InsertObject(TfrxMemoView::staticMetaObject, object(QStringLiteral("MasterData1")),
                                        QRectF(100, 0, 20, 5));
    ASSERT_NE(memo, nullptr);
    QTreeWidgetItem* added = entry(memo->Name() + QStringLiteral(": 文本"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->parent()->text(0), QStringLiteral("MasterData1: 主数据"));
    EXPECT_EQ(selectedLabels(), QStringList{added->text(0)}) << "the new object is selected";
}

TEST_F(ObjectTreeTest, APickedPageBecomesTheCurrentPage) {
    click(QStringLiteral("Data: 数据页"));
    EXPECT_EQ(document->CurrentPageIndex(), pageIndex(QStringLiteral("Data")));
    click(QStringLiteral("Page1: 报表页"));
    EXPECT_EQ(document->CurrentPageIndex(), pageIndex(QStringLiteral("Page1")));
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("Page1")});
}

} // namespace
} // namespace jx::test
