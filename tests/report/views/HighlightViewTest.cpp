// Highlights of memos as printers and PDF draw them: the fill of the
// condition that holds (gradients, glass and plain colours) and its frame
// when it applies one, in the list form and in the older single form.
#include "report/engine/TfrxMemoView.h"
#include "tests/report/template/Fr3Support.h"
#include "tests/report/views/ViewsSupport.h"
#include "tools/templatecheck/XmlCompare.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

using namespace colours;

struct Sample {
    double fx, fy;
    QColor colour;
};

struct HighlightCase {
    const char* view;
    int row; // 0-based row of the data
    std::vector<Sample> samples;
};

std::ostream& operator<<(std::ostream& out, const HighlightCase& c) { return out << c.view << " row " << c.row; }

class HighlightDrawing : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(HighlightDrawing, ThePrintedMemoShowsTheFillAndFrameOfItsCondition) {
    const HighlightCase& c = GetParam();
    TfrxReport report(nullptr);
    LoadFr3(report, Fr3Bytes(QStringLiteral("highlights.fr3")));
    TextData data(report, QStringLiteral("rows"), {QStringLiteral("n")},
                  {{QStringLiteral("1")}, {QStringLiteral("2")}, {QStringLiteral("3")}});
    ASSERT_TRUE(report.PrepareReport());
    const engine::PreparedPage& page = report.PreviewPages().Page(0);
    const auto objects = ObjectsNamed(page, QString::fromLatin1(c.view));
    ASSERT_EQ(objects.size(), 3u);
    const QImage image = RenderAt(page, 150);
    const QRectF rect = objects[std::size_t(c.row)]->Rect;
    for (const Sample& s : c.samples) {
        const QColor seen = ColourIn(image, rect, s.fx, s.fy);
        EXPECT_TRUE(Near(seen, s.colour, 45)) << "at " << s.fx << "," << s.fy << ": " << seen << " instead of "
                                              << s.colour;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ListAndSingleForms, HighlightDrawing,
    ::testing::Values(
        // The first item: a red-to-blue gradient inside a green frame.
        HighlightCase{"ListMemo", 0, {{0.005, 0.5, kGreen}, {0.5, 0.02, kGreen}, {0.05, 0.5, kRed}, {0.95, 0.5, kBlue}}},
        // The second: yellow; its frame is not applied.
        HighlightCase{"ListMemo", 1, {{0.005, 0.5, kYellow}, {0.5, 0.02, kYellow}, {0.5, 0.5, kYellow}}},
        // No condition holds: the memo's own cyan, no frame.
        HighlightCase{"ListMemo", 2, {{0.005, 0.5, kCyan}, {0.5, 0.5, kCyan}}},
        // The single form: glass of navy lightened halfway in its upper half, a red frame.
        HighlightCase{"SingleMemo", 0, {{0.005, 0.5, kRed}, {0.5, 0.25, QColor(128, 128, 192)}, {0.5, 0.75, QColor(0, 0, 128)}}},
        HighlightCase{"SingleMemo", 1, {{0.005, 0.5, kCyan}, {0.5, 0.5, kCyan}}},
        // Its fill colour spelt as Highlight.Fill.BackColor.
        HighlightCase{"BackMemo", 1, {{0.5, 0.5, kLime}}},
        HighlightCase{"BackMemo", 0, {{0.5, 0.5, QColor(Qt::white)}}}));

TEST(HighlightSettings, BothFormsAreReadIntoTheMemo) {
    TfrxReport report(nullptr);
    LoadFr3(report, Fr3Bytes(QStringLiteral("highlights.fr3")));
    auto* list = ObjectOf<TfrxMemoView>(report, QStringLiteral("ListMemo"));
    auto* single = ObjectOf<TfrxMemoView>(report, QStringLiteral("SingleMemo"));
    ASSERT_TRUE(list && single);
    ASSERT_EQ(list->Highlights.size(), 2);
    const TfrxHighlight& first = list->Highlights[0];
    EXPECT_TRUE(first.ApplyFrame);
    EXPECT_EQ(first.FillType, frxfill::ftGradient);
    EXPECT_EQ(first.Fill.StartColor, kRed);
    EXPECT_EQ(first.Frame.Typ, frx::TfrxFrameTypes(frx::ftLeft | frx::ftRight | frx::ftTop | frx::ftBottom));
    EXPECT_DOUBLE_EQ(first.Frame.Width, 3); // points
    EXPECT_FALSE(list->Highlights[1].ApplyFrame);
    EXPECT_EQ(list->Highlights[1].Color, kYellow);
    EXPECT_TRUE(single->Highlight.ApplyFrame);
    EXPECT_EQ(single->Highlight.FillType, frxfill::ftGlass);
    EXPECT_DOUBLE_EQ(single->Highlight.Fill.Blend, 0.5);
    EXPECT_EQ(single->Highlight.Frame.Color, kRed);
    EXPECT_EQ(ObjectOf<TfrxMemoView>(report, QStringLiteral("BackMemo"))->Highlight.Color, kLime);
}

TEST(HighlightSettings, BothFormsAreWrittenBackUnchanged) {
    TfrxReport report(nullptr);
    const QByteArray bytes = Fr3Bytes(QStringLiteral("highlights.fr3"));
    LoadFr3(report, bytes);
    const QString difference = templatecheck::FirstDifference(bytes, SaveFr3(report));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
} // namespace jx::test
