// ParagraphGap: the first line of each paragraph starts that far in; lines
// that word wrap breaks off do not.
#include "report/engine/TfrxMemoView.h"
#include "report/engine/prepare/TextLayout.h"
#include "tests/report/template/Fr3Support.h"
#include "tests/report/views/ViewsSupport.h"
#include "tools/templatecheck/XmlCompare.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

constexpr double kMmPerScreenUnit = 25.4 / 96;

// Where the first dark pixel of a row band of a view lies, in mm from its left.
double InkStart(const QImage& image, const QRectF& rect, double fromY, double toY) {
    for (int x = 0; x < 1000; ++x)
        for (double fy = fromY; fy <= toY; fy += 0.02)
            if (ColourIn(image, rect, x / 1000.0, fy).lightness() < 128) return rect.width() * x / 1000.0;
    return rect.width();
}

TEST(ParagraphGap, EachParagraphsFirstLineStartsThatFarIn) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("paragraphs.fr3")));
    ASSERT_TRUE(report.PrepareReport());
    const engine::PreparedPage& page = report.PreviewPages().Page(0);
    const auto indented = ObjectsNamed(page, QStringLiteral("Indented"));
    const auto flush = ObjectsNamed(page, QStringLiteral("Flush"));
    ASSERT_EQ(indented.size(), 1u);
    ASSERT_EQ(flush.size(), 1u);
    const QImage image = RenderAt(page, 300);
    // Both lines are paragraphs of their own.
    for (const auto& [from, to] : {std::pair{0.05, 0.4}, std::pair{0.5, 0.85}}) {
        const double shift = InkStart(image, indented[0]->Rect, from, to) - InkStart(image, flush[0]->Rect, from, to);
        EXPECT_NEAR(shift, 40 * kMmPerScreenUnit, 0.3) << from;
    }
}

TEST(ParagraphGap, LinesThatWordWrapBreaksOffStartAtTheMargin) {
    const QImage device(10, 10, QImage::Format_RGB32);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(20);
    const QFontMetricsF metrics(font, &device);
    const qreal word = metrics.horizontalAdvance(QStringLiteral("HHHH "));
    // Room for two words a line, less the indent on the first.
    const engine::LaidOutText laid = engine::LayoutText(QStringLiteral("HHHH HHHH HHHH\nHHHH"), font, &device,
                                                        word * 2.5, 0, true, {}, word);
    ASSERT_EQ(laid.lines.size(), 3u);
    EXPECT_EQ(laid.lines[0].text, QStringLiteral("HHHH"));
    EXPECT_DOUBLE_EQ(laid.lines[0].indent, word);
    EXPECT_EQ(laid.lines[1].text, QStringLiteral("HHHH HHHH"));
    EXPECT_DOUBLE_EQ(laid.lines[1].indent, 0);
    EXPECT_DOUBLE_EQ(laid.lines[2].indent, word);
}

TEST(ParagraphGap, TheGapIsReadInScreenUnitsAndWrittenBack) {
    TfrxReport report(nullptr);
    const QByteArray bytes = Fr3Bytes(QStringLiteral("paragraphs.fr3"));
    LoadFr3(report, bytes);
    EXPECT_NEAR(ObjectOf<TfrxMemoView>(report, QStringLiteral("Indented"))->ParagraphGap, 40 * kMmPerScreenUnit, 1e-9);
    const QString difference = templatecheck::FirstDifference(bytes, SaveFr3(report));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
} // namespace jx::test
