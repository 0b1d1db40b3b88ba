// The designer's SQL editor of server SQL data sets: its attributes, and the
// memo editor confirmed, cancelled and confirmed with a blank text.
#include "tests/support/ModalAnswer.h"
#include "QueryDesignerFixture.h"

#include "report/engine/TfrxMemoView.h"
#include "report/engine/designer/TfrxMemoEditorForm.h"
#include "report/query/TjxSQLProperty.h"

#include <QPointer>

using jx::engine::TfrxMemoEditorForm;
using jx::test::ModalAnswer;
using namespace jx::engine;

namespace {

class SQLProperty : public jx::test::QueryDesignerFixture {
protected:
    void SetUp() override {
        QueryDesignerFixture::SetUp();
        editor = std::make_unique<TjxSQLProperty>(form.get());
        editor->SetTarget(query, QStringLiteral("SQL"));
    }

    // Runs the editor; the user sees `shownLines`' text, types `typed` and
    // confirms or cancels.
    bool editAnswering(const QString& typed, bool confirm) {
        ModalAnswer<TfrxMemoEditorForm> user([&](TfrxMemoEditorForm& dialog) {
            ownedByDesigner = dialog.parentWidget() == form.get();
            memo = dialog.MemoView();
            memoText = memo ? memo->Text() : QString();
            shownLines = TJxQuery::SQLLines(dialog.Text());
            dialog.SetText(typed);
            if (confirm) dialog.accept();
            else dialog.reject();
        });
        const bool confirmed = editor->Edit();
        EXPECT_EQ(user.answered(), 1);
        return confirmed;
    }

    void expectReleased() const {
        EXPECT_TRUE(memo.isNull());
        EXPECT_TRUE(form->findChildren<TfrxMemoEditorForm*>().isEmpty());
    }

    std::unique_ptr<TjxSQLProperty> editor;
    bool ownedByDesigner = false;
    QPointer<TfrxMemoView> memo;
    QString memoText;
    QStringList shownLines;
};

TEST_F(SQLProperty, IsADialogPropertyThatCannotBeTypedIn) {
    EXPECT_EQ(editor->GetAttributes(), TfrxPropertyAttributes(paDialog | paReadOnly));
    EXPECT_EQ(editor->Designer(), form.get());
}

TEST_F(SQLProperty, ConfirmedTheTypedTextBecomesTheSQLAndIsApplied) {
    const QStringList before = query->SQL();
    ASSERT_FALSE(treeShows("customers"));

    EXPECT_TRUE(editAnswering(QStringLiteral("select code, name\nfrom customers\nwhere id = 2\n"), true));

    EXPECT_TRUE(ownedByDesigner);
    EXPECT_EQ(memoText, TJxQuery::SQLText(before));  // the editor opened on the SQL
    EXPECT_EQ(shownLines, before);
    EXPECT_EQ(query->SQL(), QStringList({"select code, name", "from customers", "where id = 2"}));
    EXPECT_EQ(sqlSent(), (std::vector<std::string>{"select code, name\r\nfrom customers\r\nwhere id = 2"}));
    TfrxDataSet* bound = listed("customers");
    ASSERT_NE(bound, nullptr);
    bound->Open();
    EXPECT_EQ(bound->RecordCount(), 1);
    EXPECT_EQ(bound->GetFieldList(), QStringList({"code", "name"}));
    // The open designer shows the new data set and its fields.
    QTreeWidgetItem* item = tree().DataSetItem(QStringLiteral("customers"));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->childCount(), 2);
    EXPECT_EQ(item->child(0)->text(0), QStringLiteral("code"));
    EXPECT_TRUE(boxes.shown().empty());
    expectReleased();
}

TEST_F(SQLProperty, CancelledNothingChangesAndNothingIsSent) {
    const QStringList before = query->SQL();
    bindQuietly("goods");

    EXPECT_FALSE(editAnswering(QStringLiteral("delete from customers"), false));

    EXPECT_EQ(query->SQL(), before);
    EXPECT_TRUE(server->requests().empty());
    EXPECT_FALSE(treeShows("goods"));  // nothing was applied, so nothing was refreshed
    EXPECT_TRUE(boxes.shown().empty());
    expectReleased();
}

TEST_F(SQLProperty, ConfirmedBlankSendsNothingShowsNothingAndRefreshesTheTree) {
    bindQuietly("goods");

    EXPECT_TRUE(editAnswering(QStringLiteral("  \n\t \n\n"), true));

    EXPECT_EQ(query->SQL(), QStringList({"  ", "\t ", ""}));
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(treeShows("goods"));
    expectReleased();
}

TEST_F(SQLProperty, OpensNothingForAnotherKindOfObject) {
    ModalAnswer<QDialog> stray([](QDialog& dialog) { dialog.reject(); });
    editor->SetTarget(report->DataPage(), QStringLiteral("SQL"));
    EXPECT_FALSE(editor->Edit());
    editor->SetTarget(nullptr, QStringLiteral("SQL"));
    EXPECT_FALSE(editor->Edit());
    EXPECT_EQ(stray.answered(), 0);
}

TEST_F(SQLProperty, WorksWithoutADesignerWindow) {
    TjxSQLProperty alone(nullptr);
    alone.SetTarget(query, QStringLiteral("SQL"));
    ModalAnswer<TfrxMemoEditorForm> user([](TfrxMemoEditorForm& dialog) {
        dialog.SetText(QStringLiteral("select code from customers where id = 1"));
        dialog.accept();
    });
    EXPECT_TRUE(alone.Edit());
    EXPECT_EQ(user.answered(), 1);
    EXPECT_EQ(sqlSent(), (std::vector<std::string>{"select code from customers where id = 1"}));
}

} // namespace
