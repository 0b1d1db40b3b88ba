// Objects below a grown memo move down after their ShiftMode; Align places
// objects against their band.
#include "tests/report/prepare/PrepareFixture.h"

#include "report/engine/TfrxLineView.h"

using jx::test::ReportBuilder;
using jx::test::Row;

namespace {

// A stretched band: a stretching memo on the left ("Grow", 5 mm designed),
// and below it "Below" (under "Grow") and "Aside" (under nothing that grows).
struct ShiftBand {
    ReportBuilder b;
    TfrxDataBand* band = nullptr;
    TfrxMemoView* grow = nullptr;
    TfrxMemoView* below = nullptr;
    TfrxMemoView* aside = nullptr;

    ShiftBand(const QStringList& texts, frx::TfrxShiftMode mode) {
        std::vector<Row> rows;
        for (const QString& t : texts) rows.push_back({t});
        auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("text")}, rows);
        band = b.Master(QStringLiteral("MasterData1"), d, 12);
        band->Stretched = true;
        grow = b.FieldMemo(band, QStringLiteral("Grow"), d, QStringLiteral("text"), 0, 60);
        grow->SetHeight(5);
        grow->StretchMode = frx::smActualHeight;
        below = b.Memo(band, QStringLiteral("Below"), QStringLiteral("下"), 10, 30);
        below->SetBounds(10, 8, 30, 4);
        below->ShiftMode = mode;
        aside = b.Memo(band, QStringLiteral("Aside"), QStringLiteral("旁"), 100, 30);
        aside->SetBounds(100, 8, 30, 4);
        aside->ShiftMode = mode;
    }
};

struct ShiftCase {
    const char* name;
    frx::TfrxShiftMode mode;
    int lines;
};

class ShiftModes : public ::testing::TestWithParam<ShiftCase> {};

} // namespace

TEST_P(ShiftModes, ObjectsBelowAGrownMemoMoveAfterTheirMode) {
    const ShiftCase& c = GetParam();
    ShiftBand s({jx::test::NumberedLines(c.lines)}, c.mode);
    ASSERT_TRUE(s.b.Prepare());
    const auto row = s.b.Outputs(0, QStringLiteral("MasterData1")).at(0);
    const QRectF grown = s.b.RectsOf(0, QStringLiteral("Grow")).at(0);
    const QRectF below = s.b.RectsOf(0, QStringLiteral("Below")).at(0);
    const QRectF aside = s.b.RectsOf(0, QStringLiteral("Aside")).at(0);
    const double designedTop = row.Top + 8;
    const double growth = std::max(0.0, grown.bottom() - (row.Top + 5));

    switch (c.mode) {
    case frx::smDontShift: EXPECT_NEAR(below.top(), designedTop, 1e-6); break;
    case frx::smAlways: EXPECT_NEAR(below.top(), designedTop + growth, 1e-6); break;
    case frx::smWhenOverlapped: EXPECT_NEAR(below.top(), std::max(designedTop, grown.bottom()), 1e-6); break;
    }
    // Nothing above the aside object grows, whatever its mode.
    EXPECT_NEAR(aside.top(), designedTop, 1e-6);
    // The band reaches the bottom of its lowest object.
    EXPECT_NEAR(row.Height, std::max(12.0, std::max(grown.bottom(), below.bottom()) - row.Top), 1e-6);
    if (c.lines > 3) EXPECT_GT(growth, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Stretch, ShiftModes,
                         ::testing::Values(ShiftCase{"AlwaysShort", frx::smAlways, 1},
                                           ShiftCase{"AlwaysLong", frx::smAlways, 6},
                                           ShiftCase{"OverlappedShort", frx::smWhenOverlapped, 1},
                                           ShiftCase{"OverlappedLittle", frx::smWhenOverlapped, 2},
                                           ShiftCase{"OverlappedLong", frx::smWhenOverlapped, 6},
                                           ShiftCase{"DontShift", frx::smDontShift, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Shift, AnObjectUnderTwoGrownMemosMovesWithTheLargerOneAndShiftsCascade) {
    ReportBuilder b;
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("a"), QStringLiteral("b")}, {{jx::test::NumberedLines(3), jx::test::NumberedLines(7)}});
    auto* band = b.Master(QStringLiteral("MasterData1"), d, 20);
    band->Stretched = true;
    auto* left = b.FieldMemo(band, QStringLiteral("Left"), d, QStringLiteral("a"), 0, 50);
    auto* right = b.FieldMemo(band, QStringLiteral("Right"), d, QStringLiteral("b"), 60, 50);
    for (auto* m : {left, right}) {
        m->SetHeight(5);
        m->StretchMode = frx::smActualHeight;
    }
    auto* across = b.Memo(band, QStringLiteral("Across"), jx::test::NumberedLines(2), 0, 110);
    across->SetBounds(0, 7, 110, 4);
    across->StretchMode = frx::smActualHeight;
    auto line = std::make_unique<TfrxLineView>();
    line->SetParent(band);
    TfrxLineView* rule = line.release();
    rule->SetName(QStringLiteral("Rule"));
    rule->SetBounds(0, 13, 110, 0);
    ASSERT_TRUE(b.Prepare());

    const QRectF l = b.RectsOf(0, QStringLiteral("Left")).at(0);
    const QRectF r = b.RectsOf(0, QStringLiteral("Right")).at(0);
    const QRectF a = b.RectsOf(0, QStringLiteral("Across")).at(0);
    const QRectF ruled = b.RectsOf(0, QStringLiteral("Rule")).at(0);
    ASSERT_GT(r.height(), l.height());
    const double top = l.top();
    // Across moves by the larger growth, not by the sum.
    EXPECT_NEAR(a.top(), top + 7 + (r.bottom() - (top + 5)), 1e-6);
    // The rule moves with what moved and grew above it.
    EXPECT_NEAR(ruled.top(), top + 13 + (a.bottom() - (top + 11)), 1e-6);
    EXPECT_NEAR(b.Outputs(0, QStringLiteral("MasterData1")).at(0).Height, ruled.top() - top, 1e-6);
}

TEST(Shift, AMaxHeightMemoReachesTheGrownBandsBottom) {
    ShiftBand s({jx::test::NumberedLines(8)}, frx::smAlways);
    s.aside->StretchMode = frx::smMaxHeight;
    s.aside->ShiftMode = frx::smDontShift;
    ASSERT_TRUE(s.b.Prepare());
    const auto row = s.b.Outputs(0, QStringLiteral("MasterData1")).at(0);
    EXPECT_NEAR(s.b.RectsOf(0, QStringLiteral("Aside")).at(0).bottom(), row.Top + row.Height, 1e-6);
    EXPECT_NEAR(s.b.RectsOf(0, QStringLiteral("Aside")).at(0).top(), row.Top + 8, 1e-6);
}

namespace {

struct AlignCase {
    const char* name;
    frx::TfrxAlign align;
    QRectF expected; // relative to the band: 100 mm wide, 20 mm high
};

class Aligns : public ::testing::TestWithParam<AlignCase> {};

} // namespace

TEST_P(Aligns, AnAlignedObjectTakesItsPlaceOnTheBand) {
    const AlignCase& c = GetParam();
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 20);
    title->SetWidth(100);
    auto* memo = b.Memo(title, QStringLiteral("M"), QStringLiteral("x"), 30, 20);
    memo->SetBounds(30, 4, 20, 6);
    memo->Align = c.align;
    b.Report.EngineOptions.PrintIfEmpty = true;
    ASSERT_TRUE(b.Prepare());
    const auto band = b.Outputs(0, QStringLiteral("Title")).at(0);
    const QRectF r = b.RectsOf(0, QStringLiteral("M")).at(0);
    EXPECT_NEAR(r.left() - b.Page->LeftMargin, c.expected.left(), 1e-6);
    EXPECT_NEAR(r.top() - band.Top, c.expected.top(), 1e-6);
    EXPECT_NEAR(r.width(), c.expected.width(), 1e-6);
    EXPECT_NEAR(r.height(), c.expected.height(), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Band, Aligns,
                         ::testing::Values(AlignCase{"None", frx::baNone, QRectF(30, 4, 20, 6)},
                                           AlignCase{"Left", frx::baLeft, QRectF(0, 4, 20, 6)},
                                           AlignCase{"Right", frx::baRight, QRectF(80, 4, 20, 6)},
                                           AlignCase{"Center", frx::baCenter, QRectF(40, 4, 20, 6)},
                                           AlignCase{"Width", frx::baWidth, QRectF(0, 4, 100, 6)},
                                           AlignCase{"Bottom", frx::baBottom, QRectF(30, 14, 20, 6)},
                                           AlignCase{"Client", frx::baClient, QRectF(0, 0, 100, 20)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Align, ABottomAlignedObjectStaysAtTheBottomOfAGrownBand) {
    ShiftBand s({jx::test::NumberedLines(8)}, frx::smAlways);
    s.aside->Align = frx::baBottom;
    ASSERT_TRUE(s.b.Prepare());
    const auto row = s.b.Outputs(0, QStringLiteral("MasterData1")).at(0);
    EXPECT_GT(row.Height, 20);
    EXPECT_NEAR(s.b.RectsOf(0, QStringLiteral("Aside")).at(0).bottom(), row.Top + row.Height, 1e-6);
}

TEST(Align, AlignedObjectsStackFromTheirEdgesAndWidthAndClientTakeTheRoomBetween) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 20);
    title->SetWidth(100);
    struct Placed {
        const char* name;
        frx::TfrxAlign align;
        double width, height;
        QRectF expected; // relative to the band
    };
    const Placed placed[] = {
        {"L1", frx::baLeft, 20, 6, QRectF(0, 2, 20, 6)},     {"L2", frx::baLeft, 15, 6, QRectF(20, 2, 15, 6)},
        {"R1", frx::baRight, 10, 6, QRectF(90, 2, 10, 6)},   {"B1", frx::baBottom, 30, 5, QRectF(40, 15, 30, 5)},
        {"B2", frx::baBottom, 30, 4, QRectF(40, 11, 30, 4)}, {"W", frx::baWidth, 5, 6, QRectF(35, 2, 55, 6)},
        {"C", frx::baClient, 5, 5, QRectF(35, 0, 55, 11)},
    };
    for (const Placed& p : placed) {
        auto* memo = b.Memo(title, QString::fromLatin1(p.name), QStringLiteral("x"));
        memo->SetBounds(40, 2, p.width, p.height);
        memo->Align = p.align;
    }
    b.Report.EngineOptions.PrintIfEmpty = true;
    ASSERT_TRUE(b.Prepare());
    const auto band = b.Outputs(0, QStringLiteral("Title")).at(0);
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.name);
        const QRectF r = b.RectsOf(0, QString::fromLatin1(p.name)).at(0).translated(-b.Page->LeftMargin, -band.Top);
        EXPECT_NEAR(r.left(), p.expected.left(), 1e-6);
        EXPECT_NEAR(r.top(), p.expected.top(), 1e-6);
        EXPECT_NEAR(r.width(), p.expected.width(), 1e-6);
        EXPECT_NEAR(r.height(), p.expected.height(), 1e-6);
    }
}
