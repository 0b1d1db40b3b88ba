// The design surface driven with mouse, keyboard and drops.
#include "DocumentFixture.h"

#include "report/engine/TfrxShapeView.h"
#include "report/engine/designer/FieldDrag.h"

#include <QDropEvent>
#include <QSignalSpy>

using namespace jx::engine;

class WorkspaceMouse : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        band = AddMaster(30);
        memo = AddMemo(band, QRectF(10, 5, 40, 10));
        other = AddMemo(band, QRectF(80, 5, 40, 10));
        document->ClearSelection();
        // One pixel of rounding either way, in mm.
        tolerance = 1.0 / workspace->PixelsPerMm();
    }

    QPoint Offset(double dxMm, double dyMm) const { return At(dxMm, dyMm) - At(0, 0); }

    TfrxMasterData* band = nullptr;
    TfrxMemoView* memo = nullptr;
    TfrxMemoView* other = nullptr;
    double tolerance = 0;
};

TEST_F(WorkspaceMouse, ClickSelectsShiftClickAddsAndEmptyPaperClears) {
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, Inside(*memo));
    EXPECT_EQ(document->Selection(), QList<TfrxComponent*>{memo});
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::ShiftModifier, Inside(*other));
    EXPECT_EQ(document->Selection(), (QList<TfrxComponent*>{memo, other}));
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::ShiftModifier, Inside(*memo));
    EXPECT_EQ(document->Selection(), QList<TfrxComponent*>{other});
    // The band around the views.
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, Inside(*band, 60, 25));
    EXPECT_EQ(document->Selection(), QList<TfrxComponent*>{band});
    // Paper below the bands.
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, At(100, 250));
    EXPECT_TRUE(document->Selection().isEmpty());
    // The band's label left of the paper.
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(At(0, 0).x() - 20, Inside(*band).y()));
    EXPECT_EQ(document->Selection(), QList<TfrxComponent*>{band});
}

TEST_F(WorkspaceMouse, DoubleClickAsksForTheObjectsEditor) {
    QSignalSpy edit(workspace.get(), &DesignerWorkspace::objectEditRequested);
    QTest::mouseDClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, Inside(*other));
    ASSERT_EQ(edit.count(), 1);
    EXPECT_EQ(edit.first().first().value<TfrxComponent*>(), other);
    EXPECT_EQ(document->Selection(), QList<TfrxComponent*>{other});
}

TEST_F(WorkspaceMouse, DraggingMovesTheSelectionInMillimetres) {
    Drag(Inside(*memo, 5, 5), Inside(*memo, 5, 5) + Offset(20, 8));
    memo = Find<TfrxMemoView>("Memo1");
    EXPECT_NEAR(memo->Left(), 30, tolerance);
    EXPECT_NEAR(memo->Top(), 13, tolerance);
    EXPECT_EQ(memo->Parent(), band);
    EXPECT_TRUE(document->CanUndo());
    document->Undo();
    EXPECT_DOUBLE_EQ(Find<TfrxMemoView>("Memo1")->Left(), 10);
}

TEST_F(WorkspaceMouse, HandlesResize) {
    document->SelectOne(memo);
    // The bottom right handle sits on the corner.
    const QPoint corner = At(Page().LeftMargin + memo->AbsLeft() + 40, Page().TopMargin + memo->AbsTop() + 10);
    Drag(corner, corner + Offset(10, 5));
    EXPECT_NEAR(memo->Left(), 10, tolerance);
    EXPECT_NEAR(memo->Width(), 50, tolerance);
    EXPECT_NEAR(memo->Height(), 15, tolerance);
    // The top left one moves that corner.
    const QPoint topLeft = Inside(*memo, 0, 0);
    Drag(topLeft, topLeft + Offset(4, 2));
    EXPECT_NEAR(memo->Left(), 14, tolerance);
    EXPECT_NEAR(memo->Top(), 7, tolerance);
    EXPECT_NEAR(memo->Width(), 46, 2 * tolerance);
    // A band's bottom handle changes its height.
    document->SelectOne(band);
    const QPoint bottom = At(Page().LeftMargin + band->Width() / 2, Page().TopMargin + band->Top() + band->Height());
    Drag(bottom, bottom + Offset(0, 10));
    EXPECT_NEAR(band->Height(), 40, tolerance);
}

TEST_F(WorkspaceMouse, RubberBandSelectsTheViewsItTouches) {
    const QPoint from = Inside(*band, 1, 4); // below the band's label
    Drag(from, Inside(*band, 100, 8));
    EXPECT_EQ(document->Selection(), (QList<TfrxComponent*>{memo, other}));
}

TEST_F(WorkspaceMouse, KeysMoveResizeAndDelete) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QRectF expected;
    };
    const Case cases[] = {
        {Qt::Key_Right, Qt::NoModifier, {11, 5, 40, 10}},
        {Qt::Key_Down, Qt::NoModifier, {11, 6, 40, 10}},
        {Qt::Key_Left, Qt::ControlModifier, {10.9, 6, 40, 10}},
        {Qt::Key_Up, Qt::ControlModifier, {10.9, 5.9, 40, 10}},
        {Qt::Key_Right, Qt::ShiftModifier, {10.9, 5.9, 41, 10}},
        {Qt::Key_Down, Qt::ShiftModifier, {10.9, 5.9, 41, 11}},
        {Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, {10.9, 5.9, 40.9, 11}},
    };
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, Inside(*memo));
    for (const Case& c : cases) {
        QTest::keyClick(&Canvas(), Qt::Key(c.key), c.mods);
        memo = Find<TfrxMemoView>("Memo1");
        const QRectF got(memo->Left(), memo->Top(), memo->Width(), memo->Height());
        EXPECT_NEAR(got.left(), c.expected.left(), 1e-9) << c.key;
        EXPECT_NEAR(got.top(), c.expected.top(), 1e-9) << c.key;
        EXPECT_NEAR(got.width(), c.expected.width(), 1e-9) << c.key;
        EXPECT_NEAR(got.height(), c.expected.height(), 1e-9) << c.key;
    }
    QTest::keyClick(&Canvas(), Qt::Key_Delete);
    EXPECT_EQ(Find<TfrxMemoView>("Memo1"), nullptr);
    EXPECT_NE(Find<TfrxMemoView>("Memo2"), nullptr);
}

TEST_F(WorkspaceMouse, TheInsertToolPutsItsClassWhereClickedOrDrawn) {
    QSignalSpy used(workspace.get(), &DesignerWorkspace::insertToolUsed);
    workspace->SetInsertTool(&TfrxShapeView::staticMetaObject);
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, Inside(*band, 60, 18));
    auto* shape = Find<TfrxShapeView>("Shape1");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Parent(), band);
    EXPECT_NEAR(shape->Left(), 60, tolerance);
    EXPECT_NEAR(shape->Top(), 18, tolerance);
    EXPECT_EQ(used.count(), 1);
    EXPECT_EQ(workspace->InsertTool(), nullptr);

    workspace->SetInsertTool(&TfrxMemoView::staticMetaObject);
    Drag(Inside(*band, 130, 2), Inside(*band, 160, 12));
    auto* drawn = Find<TfrxMemoView>("Memo3");
    ASSERT_NE(drawn, nullptr);
    EXPECT_NEAR(drawn->Left(), 130, tolerance);
    EXPECT_NEAR(drawn->Width(), 30, 2 * tolerance);
    EXPECT_NEAR(drawn->Height(), 10, 2 * tolerance);
    EXPECT_EQ(used.count(), 2);

    // Off the bands a view cannot go: nothing happens and the tool stays.
    workspace->SetInsertTool(&TfrxMemoView::staticMetaObject);
    const QByteArray before = Bytes();
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, At(100, 250));
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(workspace->InsertTool(), &TfrxMemoView::staticMetaObject);
    QTest::keyClick(&Canvas(), Qt::Key_Escape);
    EXPECT_EQ(workspace->InsertTool(), nullptr);
}

TEST_F(WorkspaceMouse, ADroppedFieldBecomesABoundMemo) {
    TJxTestQuery orders;
    orders.setUserName(QStringLiteral("Orders"));
    report.DataSets().Add(&orders);
    const std::unique_ptr<QMimeData> mime = fieldMimeData(QStringLiteral("Orders"), QStringLiteral("Name"));
    const QPoint at = Inside(*band, 60, 20);

    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Canvas(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Canvas(), &drop);
    EXPECT_TRUE(drop.isAccepted());

    auto* dropped = Find<TfrxMemoView>("Memo3");
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->Parent(), band);
    EXPECT_EQ(dropped->Text(), "[Orders.\"Name\"]");
    EXPECT_EQ(dropped->DataField, "Name");
    EXPECT_EQ(dropped->DataSet(), &orders);
    EXPECT_NEAR(dropped->Left(), 60, tolerance);
    EXPECT_NEAR(dropped->Top(), 20, tolerance);

    // Not on a band: refused.
    const QByteArray before = Bytes();
    QDropEvent off(QPointF(At(100, 250)), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Canvas(), &off);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(WorkspaceMouse, ThePageIsDrawnWithBandsViewsAndSelection) {
    document->SelectOne(memo);
    const QImage image = Canvas().grab().toImage();
    // The band's strip colour where no view lies, white paper below the bands.
    EXPECT_EQ(image.pixelColor(Inside(*band, 60, 25)), QColor(255, 248, 220));
    EXPECT_EQ(image.pixelColor(At(100, 250)), QColor(Qt::white));
    // A selection handle on the memo's top left corner.
    EXPECT_EQ(image.pixelColor(Inside(*memo, 0, 0)), QColor(0, 90, 200));
    // The band's label left of the paper.
    EXPECT_EQ(image.pixelColor(At(0, 0).x() - 20, Inside(*band, 0, 25).y()), QColor(255, 248, 220));
    // Zoom scales the paper.
    const QSize size = Canvas().size();
    const double paper = Page().PaperWidth * workspace->PixelsPerMm();
    workspace->SetZoom(2);
    EXPECT_NEAR(Canvas().width() - size.width(), paper, 2);
    const QPointF back = workspace->PageMmOf(At(100, 50));
    EXPECT_NEAR(back.x(), 100, 0.5 / workspace->PixelsPerMm());
    EXPECT_NEAR(back.y(), 50, 0.5 / workspace->PixelsPerMm());
}

TEST_F(WorkspaceMouse, DraggingABandByItsLabelChangesTheBandOrder) {
    auto* second = qobject_cast<TfrxBand*>(document->InsertObject(TfrxDetailData::staticMetaObject));
    ASSERT_NE(second, nullptr);
    ASSERT_GT(second->Top(), band->Top());
    // Grab the master band's label left of the paper, drop it below the detail band.
    const QPoint label(At(0, 0).x() - 20, Inside(*band, 0, band->Height() / 2).y());
    Drag(label, label + Offset(0, band->Height() + second->Height() + 2));
    EXPECT_DOUBLE_EQ(second->Top(), 0);
    EXPECT_DOUBLE_EQ(band->Top(), second->Height());
    // The views went along with their band.
    EXPECT_EQ(memo->Parent(), band);
}

TEST_F(WorkspaceMouse, AViewDraggedOntoAnotherBandMovesIntoIt) {
    auto* detail = qobject_cast<TfrxBand*>(document->InsertObject(TfrxDetailData::staticMetaObject));
    ASSERT_NE(detail, nullptr);
    detail->SetHeight(20);
    document->ArrangeBands(Page());
    // From 5 mm in the master band to 5 mm in the detail band below it.
    const QPoint grip = Inside(*memo);
    Drag(grip, grip + Offset(0, detail->Top() - band->Top()));
    memo = Find<TfrxMemoView>("Memo1");
    EXPECT_EQ(memo->Parent(), detail);
    EXPECT_NEAR(memo->Top(), 5, tolerance);
    EXPECT_NEAR(memo->Left(), 10, tolerance);
}
