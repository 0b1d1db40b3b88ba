// Frames whose sides differ, drop shadows and the arrowheads of lines:
// templates of ours prepared, rendered as printers and PDF draw them, and
// colours sampled where the views lie.
#include "report/engine/TfrxLineView.h"
#include "report/engine/TfrxMemoView.h"
#include "tests/report/template/Fr3Support.h"
#include "tests/report/views/ViewsSupport.h"
#include "tools/templatecheck/XmlCompare.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

constexpr double kMmPerScreenUnit = 25.4 / 96;
using namespace colours;

struct Sample {
    const char* view;
    // Fractions of the view's box, or for lines screen units from its end
    // (negative: back from the end) and across it.
    double x, y;
    QColor colour;
};

std::ostream& operator<<(std::ostream& out, const Sample& s) { return out << s.view << " " << s.x << "," << s.y; }

class FrameDrawing : public ::testing::TestWithParam<Sample> {};

TEST_P(FrameDrawing, ThePageShowsTheSidesShadowsAndArrowheadsAsTheTemplateSays) {
    const Sample& s = GetParam();
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("frames.fr3")));
    ASSERT_TRUE(report.PrepareReport());
    const engine::PreparedPage& page = report.PreviewPages().Page(0);
    const auto objects = ObjectsNamed(page, QString::fromLatin1(s.view));
    ASSERT_EQ(objects.size(), 1u);
    const QImage image = RenderAt(page, 150);
    QRectF rect = objects[0]->Rect;
    double fx = s.x, fy = s.y;
    if (objects[0]->Kind == engine::PreparedKind::Line) {
        const double along = s.x >= 0 ? rect.left() + s.x * kMmPerScreenUnit : rect.right() + s.x * kMmPerScreenUnit;
        rect = QRectF(along, rect.top() + s.y * kMmPerScreenUnit, 0, 0);
        fx = fy = 0;
    }
    const QColor seen = ColourIn(image, rect, fx, fy);
    EXPECT_TRUE(Near(seen, s.colour, 50)) << seen << " instead of " << s.colour;
}

INSTANTIATE_TEST_SUITE_P(
    Views, FrameDrawing,
    ::testing::Values(
        // Its left side blue and wider, the others red, no bottom line.
        Sample{"SidesMemo", 0.003, 0.5, kBlue}, Sample{"SidesMemo", 0.015, 0.5, kBlue},
        Sample{"SidesMemo", 0.5, 0.005, kRed}, Sample{"SidesMemo", 0.997, 0.5, kRed},
        Sample{"SidesMemo", 0.5, 0.995, kWhite},
        // 12 screen units of green shadow along the right and the bottom,
        // cast down and right; the yellow box less that strip.
        Sample{"ShadowMemo", 0.98, 0.6, kGreen}, Sample{"ShadowMemo", 0.5, 0.95, kGreen},
        Sample{"ShadowMemo", 0.98, 0.03, kWhite}, Sample{"ShadowMemo", 0.02, 0.95, kWhite},
        Sample{"ShadowMemo", 0.5, 0.5, kYellow},
        // A filled head at the end; an open one at the start; none on a plain line.
        Sample{"ArrowLine", -12, 3, kRed}, Sample{"ArrowLine", -12, -3, kRed}, Sample{"ArrowLine", -150, 3, kWhite},
        Sample{"OpenArrowLine", 20, 3, kWhite}, Sample{"PlainLine", -12, 3, kWhite}));

TEST(FrameDrawing, OpenArrowheadsDrawTheirTwoStrokes) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("frames.fr3")));
    ASSERT_TRUE(report.PrepareReport());
    const engine::PreparedPage& page = report.PreviewPages().Page(0);
    const QImage image = RenderAt(page, 150);
    const auto line = ObjectsNamed(page, QStringLiteral("OpenArrowLine"));
    ASSERT_EQ(line.size(), 1u);
    // The stroke from the start out to (30, 10) passes (15, 5) and (15, -5).
    int red = 0;
    for (double across : {-5.0, 5.0}) {
        for (double d = -1.5; d <= 1.5; d += 0.5) {
            const QRectF at(line[0]->Rect.left() + 15 * kMmPerScreenUnit,
                            line[0]->Rect.top() + (across + d) * kMmPerScreenUnit, 0, 0);
            if (Near(ColourIn(image, at, 0, 0), kRed, 90)) {
                ++red;
                break;
            }
        }
    }
    EXPECT_EQ(red, 2);
}

TEST(FrameSettings, SidesShadowsAndArrowsAreReadInTheirUnitsAndWrittenBack) {
    TfrxReport report(nullptr);
    const QByteArray bytes = Fr3Bytes(QStringLiteral("frames.fr3"));
    LoadFr3(report, bytes);
    auto* sides = ObjectOf<TfrxMemoView>(report, QStringLiteral("SidesMemo"));
    auto* shadow = ObjectOf<TfrxMemoView>(report, QStringLiteral("ShadowMemo"));
    auto* arrow = ObjectOf<TfrxLineView>(report, QStringLiteral("ArrowLine"));
    ASSERT_TRUE(sides && shadow && arrow);
    // Widths of frames in points, measures in mm.
    EXPECT_DOUBLE_EQ(sides->Frame.Side(frx::ftLeft).Width, 6);
    EXPECT_EQ(sides->Frame.Side(frx::ftLeft).Color, kBlue);
    EXPECT_DOUBLE_EQ(sides->Frame.Side(frx::ftTop).Width, 3);
    EXPECT_EQ(sides->Frame.Side(frx::ftTop).Color, kRed);
    EXPECT_DOUBLE_EQ(sides->Frame.Side(frx::ftBottom).Width, 0);
    EXPECT_TRUE(shadow->Frame.DropShadow);
    EXPECT_DOUBLE_EQ(shadow->Frame.ShadowWidth, 9);
    EXPECT_NEAR(arrow->ArrowLength, 30 * kMmPerScreenUnit, 1e-9);
    EXPECT_TRUE(arrow->ArrowSolid);
    // A side follows the frame until it is given its own setting.
    sides->Frame.Color = kGreen;
    EXPECT_EQ(sides->Frame.Side(frx::ftTop).Color, kGreen);
    EXPECT_EQ(sides->Frame.Side(frx::ftLeft).Color, kBlue);

    TfrxReport again(nullptr);
    LoadFr3(again, bytes);
    const QString difference = templatecheck::FirstDifference(bytes, SaveFr3(again));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
} // namespace jx::test
