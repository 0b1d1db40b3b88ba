// Undo, redo, the Modified flag and failing steps.
#include "DocumentFixture.h"

#include "platform/core/Exception.h"
#include "report/engine/template/StoredProperty.h"

#include <QSignalSpy>
#include <QUndoStack>

using namespace jx::engine;

using DocumentHistory = DocumentFixture;

namespace {

const StoredProperty& PropertyOf(const QMetaObject& meta, const char* name) {
    static QVector<StoredProperty> cache;
    cache = storedProperties(meta);
    const StoredProperty* p = findStoredProperty(cache, QString::fromLatin1(name));
    EXPECT_NE(p, nullptr) << name;
    return *p;
}

} // namespace

TEST_F(DocumentHistory, UndoAndRedoGiveBackTheSameTemplateBytes) {
    QList<QByteArray> states{Bytes()};
    TfrxMasterData* band = AddMaster();
    states.push_back(Bytes());
    TfrxMemoView* memo = AddMemo(band, QRectF(5, 1, 30, 4));
    states.push_back(Bytes());
    const QVector<StoredProperty> props = storedProperties(TfrxMemoView::staticMetaObject);
    document->SetProperty({memo}, *findStoredProperty(props, u"Text"), QStringLiteral("合计"));
    states.push_back(Bytes());
    document->SetProperty({memo}, *findStoredProperty(props, u"Font.Size"), 14.0);
    states.push_back(Bytes());
    document->MoveSelection(2.5, 0);
    states.push_back(Bytes());
    document->InsertReportPage();
    states.push_back(Bytes());

    for (int i = int(states.size()) - 2; i >= 0; --i) {
        ASSERT_TRUE(document->CanUndo());
        document->Undo();
        EXPECT_EQ(Bytes(), states[i]) << "after undo to state " << i;
    }
    EXPECT_FALSE(document->CanUndo());
    for (int i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(document->CanRedo());
        document->Redo();
        EXPECT_EQ(Bytes(), states[i]) << "after redo to state " << i;
    }
    EXPECT_FALSE(document->CanRedo());
    auto* restored = Find<TfrxMemoView>("Memo1");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->Text(), "合计");
    EXPECT_DOUBLE_EQ(restored->Left(), 7.5);
}

TEST_F(DocumentHistory, SelectionPageAndDataBindingsComeBackByName) {
    TJxTestQuery orders;
    orders.setUserName(QStringLiteral("Orders"));
    report.DataSets().Add(&orders);
    TfrxMasterData* band = AddMaster();
    document->InsertFieldMemo(band, "Orders", "Qty", {1, 1});
    document->InsertReportPage(); // shows Page2, nothing selected
    EXPECT_EQ(document->CurrentPage()->Name(), "Page2");

    QSignalSpy changed(document.get(), &DesignerDocument::reportChanged);
    document->Undo();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(document->CurrentPage()->Name(), "Page1");
    ASSERT_EQ(document->Selection().size(), 1);
    auto* memo = qobject_cast<TfrxMemoView*>(document->Selection().first());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Name(), "Memo1");
    EXPECT_EQ(memo->DataSet(), &orders); // rebound to the report's data set
    // The report's data-set list is left alone.
    EXPECT_EQ(report.DataSets().Count(), 1);
}

TEST_F(DocumentHistory, ModifiedFollowsTheStepsAndTheCleanState) {
    QSignalSpy modified(document.get(), &DesignerDocument::modifiedChanged);
    document->ReloadReport();
    EXPECT_FALSE(document->Modified());

    TfrxMasterData* band = AddMaster();
    EXPECT_TRUE(report.Modified);
    AddMemo(band, QRectF(0, 0, 10, 5));
    EXPECT_TRUE(report.Modified);
    document->Undo();
    EXPECT_TRUE(report.Modified);
    document->Undo(); // back where the report was loaded
    EXPECT_FALSE(report.Modified);
    document->Redo();
    EXPECT_TRUE(report.Modified);
    ASSERT_GE(modified.count(), 3);
    EXPECT_EQ(modified.last().first().toBool(), true);

    // A save marks the state it saved as the unmodified one.
    document->SetModified(false);
    EXPECT_FALSE(report.Modified);
    document->Undo();
    EXPECT_TRUE(report.Modified);
    document->Redo();
    EXPECT_FALSE(report.Modified);
}

TEST_F(DocumentHistory, AFailingStepPutsTheReportBackAndRethrows) {
    TfrxMasterData* band = AddMaster();
    AddMemo(band, QRectF(0, 0, 10, 5));
    document->SetModified(false);
    const QByteArray before = Bytes();
    const int steps = document->UndoStack().count();

    EXPECT_THROW(document->Change(QStringLiteral("坏步骤"),
                                  [&] {
                                      document->InsertObject(TfrxReportTitle::staticMetaObject);
                                      Find<TfrxMemoView>("Memo1")->SetText(QStringLiteral("changed"));
                                      throw jx::Exception(QStringLiteral("失败"));
                                  }),
                 jx::Exception);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(document->UndoStack().count(), steps);
    EXPECT_FALSE(report.Modified);

    // A value the property refuses: an invalid name, a name another object has.
    auto* memo = Find<TfrxMemoView>("Memo1");
    const StoredProperty& name = PropertyOf(TfrxMemoView::staticMetaObject, "Name");
    EXPECT_THROW(document->SetProperty({memo}, name, QStringLiteral("1 bad")), jx::Exception);
    EXPECT_EQ(Bytes(), before);
    memo = Find<TfrxMemoView>("Memo1");
    EXPECT_THROW(document->SetProperty({memo}, name, QStringLiteral("MasterData1")), jx::Exception);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(document->UndoStack().count(), steps);
}

TEST_F(DocumentHistory, BandsFollowThePagesMargins) {
    TfrxMasterData* band = AddMaster();
    document->SetProperty({&Page()}, PropertyOf(TfrxReportPage::staticMetaObject, "LeftMargin"), 25.0);
    EXPECT_DOUBLE_EQ(band->Width(), 210 - 25 - 10);
    document->Undo();
    EXPECT_DOUBLE_EQ(Find<TfrxBand>("MasterData1")->Width(), 190);
}

TEST_F(DocumentHistory, AChangeThatChangesNothingIsNoStep) {
    document->Change(QStringLiteral("无"), [] {});
    EXPECT_FALSE(document->CanUndo());
    EXPECT_FALSE(report.Modified);
}

TEST_F(DocumentHistory, DeleteTakesViewsAndBandsButNoPages) {
    TfrxMasterData* first = AddMaster();
    AddMemo(first, QRectF(0, 0, 10, 5));
    TfrxMasterData* second = AddMaster();
    document->Select({first, second, &Page()});
    document->DeleteSelection();
    EXPECT_EQ(Find<TfrxComponent>("MasterData1"), nullptr);
    EXPECT_EQ(Find<TfrxComponent>("Memo1"), nullptr);
    EXPECT_NE(Find<TfrxComponent>("Page1"), nullptr);
    EXPECT_TRUE(document->Selection().isEmpty());
    document->Undo();
    EXPECT_NE(Find<TfrxComponent>("Memo1"), nullptr);
    EXPECT_NE(Find<TfrxComponent>("MasterData2"), nullptr);
}

TEST_F(DocumentHistory, TheReportStaysModifiedWhenTheDesignerGoes) {
    AddMaster();
    ASSERT_TRUE(report.Modified);
    workspace.reset();
    document.reset();
    EXPECT_TRUE(report.Modified);
}
