// Lining up several objects, the grid, the rulers, the centred page and the
// font of new memos on the design surface.
#include "DocumentFixture.h"

#include "report/engine/TfrxDesigner.h"
#include "report/engine/designer/WorkspaceGeometry.h"
#include "report/engine/designer/WorkspaceRuler.h"

#include <QScrollArea>
#include <QUndoStack>
#include <cmath>

using namespace jx::engine;

namespace {

struct Box {
    double left, top, width, height;
};

class WorkspaceArrange : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        band = AddMaster(30);
        memos = {AddMemo(band, QRectF(10, 5, 40, 10)), AddMemo(band, QRectF(30, 12, 20, 6)),
                 AddMemo(band, QRectF(60, 2, 30, 8))};
        document->ClearSelection();
    }

    static Box boxOf(const TfrxMemoView& m) { return {m.Left(), m.Top(), m.Width(), m.Height()}; }

    static bool onGrid(double mm, double grid) { return std::abs(mm / grid - std::round(mm / grid)) < 0.01; }

    TfrxMasterData* band = nullptr;
    QList<TfrxMemoView*> memos;
};

struct AlignCase {
    const char* name;
    DesignerDocument::Alignment alignment;
    Box expected[3];
};

class WorkspaceAlign : public WorkspaceArrange, public testing::WithParamInterface<AlignCase> {};

TEST_P(WorkspaceAlign, MovesEverySelectedViewAsOneUndoStep) {
    const AlignCase& c = GetParam();
    document->Select({memos[0], memos[1], memos[2]});
    const int steps = document->UndoStack().count();
    document->AlignSelection(c.alignment);
    EXPECT_EQ(document->UndoStack().count(), steps + 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* m = Find<TfrxMemoView>(QStringLiteral("Memo%1").arg(i + 1));
        ASSERT_NE(m, nullptr);
        const Box b = boxOf(*m), e = c.expected[i];
        EXPECT_NEAR(b.left, e.left, 1e-6);
        EXPECT_NEAR(b.top, e.top, 1e-6);
        EXPECT_NEAR(b.width, e.width, 1e-6);
        EXPECT_NEAR(b.height, e.height, 1e-6);
        EXPECT_EQ(m->Parent(), band);
    }
    // One undo puts all of them back.
    document->Undo();
    const Box before[] = {{10, 5, 40, 10}, {30, 12, 20, 6}, {60, 2, 30, 8}};
    for (int i = 0; i < 3; ++i) {
        const Box b = boxOf(*Find<TfrxMemoView>(QStringLiteral("Memo%1").arg(i + 1)));
        EXPECT_EQ(std::tie(b.left, b.top, b.width, b.height),
                  std::tie(before[i].left, before[i].top, before[i].width, before[i].height));
    }
}

using A = DesignerDocument::Alignment;
INSTANTIATE_TEST_SUITE_P(
    Tools, WorkspaceAlign,
    testing::Values(AlignCase{"Left", A::Left, {{10, 5, 40, 10}, {10, 12, 20, 6}, {10, 2, 30, 8}}},
                    AlignCase{"Right", A::Right, {{50, 5, 40, 10}, {70, 12, 20, 6}, {60, 2, 30, 8}}},
                    AlignCase{"HCentre", A::HorizontalCentre, {{30, 5, 40, 10}, {40, 12, 20, 6}, {35, 2, 30, 8}}},
                    AlignCase{"Top", A::Top, {{10, 2, 40, 10}, {30, 2, 20, 6}, {60, 2, 30, 8}}},
                    AlignCase{"Bottom", A::Bottom, {{10, 8, 40, 10}, {30, 12, 20, 6}, {60, 10, 30, 8}}},
                    AlignCase{"VCentre", A::VerticalCentre, {{10, 5, 40, 10}, {30, 7, 20, 6}, {60, 6, 30, 8}}},
                    AlignCase{"SameWidth", A::SameWidth, {{10, 5, 40, 10}, {30, 12, 40, 6}, {60, 2, 40, 8}}},
                    AlignCase{"SameHeight", A::SameHeight, {{10, 5, 40, 10}, {30, 12, 20, 10}, {60, 2, 30, 10}}}),
    [](const testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

TEST_F(WorkspaceArrange, AlignmentNeedsTwoViews) {
    const int steps = document->UndoStack().count();
    document->Select({memos[0]});
    document->AlignSelection(A::Left);
    document->Select({memos[0], band});  // a band does not line up with views
    document->AlignSelection(A::Right);
    EXPECT_EQ(document->UndoStack().count(), steps);
}

TEST_F(WorkspaceArrange, DraggedObjectsAndEdgesSnapToTheGridOnlyWhenItIsOn) {
    const double k = workspace->PixelsPerMm();
    const QPoint by(int(std::lround(7.3 * k)), int(std::lround(3.6 * k)));
    auto pageLeft = [&] { return designRectMm(*Find<TfrxMemoView>(QStringLiteral("Memo1"))).left(); };
    auto pageTop = [&] { return designRectMm(*Find<TfrxMemoView>(QStringLiteral("Memo1"))).top(); };

    // Off: the memo lands where the mouse put it.
    Drag(Inside(*memos[0]), Inside(*memos[0]) + by);
    const double grid = workspace->GridMm();
    EXPECT_NEAR(pageLeft(), 10 + 10 + 7.3, 1.0 / k);
    EXPECT_FALSE(onGrid(pageLeft(), grid));
    document->Undo();

    workspace->SetSnapToGrid(true);
    auto* memo = Find<TfrxMemoView>(QStringLiteral("Memo1"));
    Drag(Inside(*memo), Inside(*memo) + by);
    EXPECT_TRUE(onGrid(pageLeft(), grid)) << pageLeft();
    EXPECT_TRUE(onGrid(pageTop(), grid)) << pageTop();
    EXPECT_NEAR(pageLeft(), 10 + 10 + 7.3, grid / 2 + 1.0 / k);
    EXPECT_EQ(document->UndoStack().count(), document->UndoStack().index());

    // The right edge dragged by its handle lands on the grid too.
    memo = Find<TfrxMemoView>(QStringLiteral("Memo1"));
    document->SelectOne(memo);
    const QRectF r = designRectMm(*memo);
    const QPoint handle = At(r.right(), r.center().y());
    Drag(handle, handle + QPoint(int(std::lround(5.3 * k)), 0));
    EXPECT_TRUE(onGrid(designRectMm(*Find<TfrxMemoView>(QStringLiteral("Memo1"))).right(), grid));
}

TEST_F(WorkspaceArrange, NewMemosUseTheDesignersDefaultFontArialOf13Pixels) {
    EXPECT_EQ(memos[0]->Font.Name, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(memos[0]->Font.Size * 96.0 / 72.0, 13.0);  // points of a 13-pixel font
    auto* field = document->InsertFieldMemo(band, QStringLiteral("d"), QStringLiteral("name"), QPointF(0, 20));
    EXPECT_EQ(field->Font.Name, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(field->Font.Size, 9.75);

    // Another default font of the designer component is taken.
    TfrxDesigner designer;
    designer.DefaultFont.Name = QStringLiteral("宋体");
    designer.DefaultFont.Size = 12;
    auto* memo = AddMemo(band, QRectF(0, 0, 10, 5));
    EXPECT_EQ(memo->Font.Name, QStringLiteral("宋体"));
    EXPECT_DOUBLE_EQ(memo->Font.Size, 12);
}

TEST_F(WorkspaceArrange, BandsShowTheirCaptionOnThePage) {
    // The band's top right holds no view: anything drawn there is its caption.
    const QRectF b = designRectMm(*band);
    const QRect corner(At(b.right() - 40, b.top()), At(b.right() - 1, b.top() + 4));
    const QImage image = Canvas().grab().toImage();
    const QColor fill = image.pixelColor(At(b.right() - 45, b.bottom() - 2));
    int ink = 0;
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x)
            ink += qGray(image.pixel(x, y)) < qGray(fill.rgb()) - 60 ? 1 : 0;
    EXPECT_GT(ink, 20);
}

TEST_F(WorkspaceArrange, RulersStartAtThePaperAndThePageIsCentred) {
    for (double zoom : {1.0, 0.5, 2.0}) {
        SCOPED_TRACE(zoom);
        workspace->SetZoom(zoom);
        workspace->resize(1600, 900);
        QCoreApplication::processEvents();
        WorkspaceRuler& h = workspace->Ruler(Qt::Horizontal);
        WorkspaceRuler& v = workspace->Ruler(Qt::Vertical);
        const QPoint paper = Canvas().mapTo(workspace.get(), At(0, 0));
        EXPECT_EQ(h.mapTo(workspace.get(), QPoint(h.OriginPixel(), 0)).x(), paper.x());
        EXPECT_EQ(v.mapTo(workspace.get(), QPoint(0, v.OriginPixel())).y(), paper.y());
        // Centimetre ticks where the paper's centimetres are.
        const QImage ruler = h.grab().toImage();
        for (int cm = 1; cm <= 3; ++cm) {
            const int x = h.OriginPixel() + int(std::lround(cm * 10 * workspace->PixelsPerMm()));
            ASSERT_LT(x, ruler.width());
            EXPECT_LT(qGray(ruler.pixel(x, ruler.height() - 6)), 128) << cm;
        }
        // A page narrower than the view sits in its middle.
        auto* scroll = workspace->findChild<QScrollArea*>(QStringLiteral("WorkspaceScroll"));
        ASSERT_NE(scroll, nullptr);
        if (Canvas().width() < scroll->viewport()->width()) {
            const int left = Canvas().x(), right = scroll->viewport()->width() - Canvas().geometry().right() - 1;
            EXPECT_LE(std::abs(left - right), 1);
        }
    }
}

} // namespace
