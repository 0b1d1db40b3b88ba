// Gradient views and the fills of memos and shapes: templates of ours
// prepared, rendered as printers and PDF draw them, and colours sampled
// where the views lie; fills written back as the format keeps them.
#include "report/engine/TfrxMemoView.h"
#include "report/engine/views/TfrxGradientView.h"
#include "tests/report/template/Fr3Support.h"
#include "tests/report/views/ViewsSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kPurple(128, 0, 128);

struct Sample {
    double fx, fy;
    QColor colour;
};

struct GradientCase {
    const char* view;
    std::vector<Sample> samples;
};

std::ostream& operator<<(std::ostream& out, const GradientCase& c) { return out << c.view; }

class GradientStyles : public ::testing::TestWithParam<GradientCase> {};

TEST_P(GradientStyles, RunFromTheBeginColourToTheEndColourAsTheStyleSays) {
    const GradientCase& c = GetParam();
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("gradients.fr3")));
    ASSERT_TRUE(report.PrepareReport());
    const engine::PreparedPage& page = report.PreviewPages().Page(0);
    const auto objects = ObjectsNamed(page, QString::fromLatin1(c.view));
    ASSERT_EQ(objects.size(), 1u);
    const QImage image = RenderAt(page, 150);
    for (const Sample& s : c.samples) {
        const QColor seen = ColourIn(image, objects[0]->Rect, s.fx, s.fy);
        EXPECT_TRUE(Near(seen, s.colour)) << "at " << s.fx << "," << s.fy << ": " << seen << " instead of " << s.colour;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachStyle, GradientStyles,
    ::testing::Values(
        GradientCase{"Horizontal", {{0.03, 0.5, kRed}, {0.5, 0.5, kPurple}, {0.97, 0.5, kBlue}}},
        GradientCase{"Vertical", {{0.5, 0.04, kRed}, {0.5, 0.5, kPurple}, {0.5, 0.96, kBlue}}},
        GradientCase{"VertCenter", {{0.5, 0.04, kRed}, {0.5, 0.5, kBlue}, {0.5, 0.96, kRed}}},
        GradientCase{"HorizCenter", {{0.03, 0.5, kRed}, {0.5, 0.5, kBlue}, {0.97, 0.5, kRed}}},
        GradientCase{"Elliptic", {{0.02, 0.04, kRed}, {0.5, 0.5, kBlue}, {0.5, 0.25, kPurple}}},
        GradientCase{"Rectangle", {{0.03, 0.5, kRed}, {0.5, 0.04, kRed}, {0.5, 0.5, kBlue}}}));

TEST(GradientView, ItsColourIsTheMixOfBothEndsAndFollowsThem) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("gradients.fr3")));
    auto* view = ObjectOf<TfrxGradientView>(report, QStringLiteral("Vertical"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Style, frxfill::gsVertical);
    EXPECT_EQ(view->Color, QColor(127, 0, 127));
    view->SetEndColor(QColor(255, 255, 255));
    const QString saved = QString::fromUtf8(SaveFr3(report));
    const QRegularExpression element(QStringLiteral("<TfrxGradientView Name=\"Vertical\"[^>]*>"));
    const QString written = element.match(saved).captured();
    EXPECT_TRUE(written.contains(QStringLiteral("EndColor=\"16777215\""))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("Color=\"8355839\""))) << written.toStdString(); // (255,127,127)
}

TEST(GradientView, ScriptsSetItsStyleAndColoursByTheirNames) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("gradients.fr3")));
    report.ScriptText = QStringLiteral("begin\r\n  Horizontal.Style := gsVertCenter;\r\n  Horizontal.EndColor := clLime;\r\nend.");
    ASSERT_TRUE(report.PrepareReport());
    const engine::PreparedPage& page = report.PreviewPages().Page(0);
    const auto objects = ObjectsNamed(page, QStringLiteral("Horizontal"));
    ASSERT_EQ(objects.size(), 1u);
    const QImage image = RenderAt(page, 150);
    EXPECT_TRUE(Near(ColourIn(image, objects[0]->Rect, 0.5, 0.04), kRed)) << ColourIn(image, objects[0]->Rect, 0.5, 0.04);
    EXPECT_TRUE(Near(ColourIn(image, objects[0]->Rect, 0.5, 0.5), QColor(0, 255, 0)))
        << ColourIn(image, objects[0]->Rect, 0.5, 0.5);
}

// Fills of memos and shapes.
TEST(ViewFills, GradientGlassPatternAndPlainFillsArePaintedWhereTheViewsLie) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("fills.fr3")));
    ASSERT_TRUE(report.PrepareReport());
    const engine::PreparedPage& page = report.PreviewPages().Page(0);
    const QImage image = RenderAt(page, 150);
    auto at = [&](const char* view, double fx, double fy) {
        const auto objects = ObjectsNamed(page, QString::fromLatin1(view));
        return objects.size() == 1 ? ColourIn(image, objects[0]->Rect, fx, fy) : QColor();
    };
    // A vertical gradient from green to blue behind the memo's text.
    EXPECT_TRUE(Near(at("GradientMemo", 0.9, 0.04), QColor(0, 255, 0))) << at("GradientMemo", 0.9, 0.04);
    EXPECT_TRUE(Near(at("GradientMemo", 0.9, 0.96), kBlue)) << at("GradientMemo", 0.9, 0.96);
    // A horizontal gradient from red to yellow inside the ellipse only.
    EXPECT_TRUE(Near(at("GradientEllipse", 0.05, 0.5), kRed)) << at("GradientEllipse", 0.05, 0.5);
    EXPECT_TRUE(Near(at("GradientEllipse", 0.95, 0.5), QColor(255, 255, 0))) << at("GradientEllipse", 0.95, 0.5);
    EXPECT_TRUE(Near(at("GradientEllipse", 0.03, 0.05), QColor(Qt::white), 5)) << at("GradientEllipse", 0.03, 0.05);
    // Glass: navy, its upper half lightened halfway to white.
    EXPECT_TRUE(Near(at("GlassMemo", 0.5, 0.25), QColor(128, 128, 192), 8)) << at("GlassMemo", 0.5, 0.25);
    EXPECT_TRUE(Near(at("GlassMemo", 0.5, 0.75), QColor(0, 0, 128), 8)) << at("GlassMemo", 0.5, 0.75);
    EXPECT_TRUE(Near(at("PlainMemo", 0.5, 0.5), QColor(0, 255, 0), 5)) << at("PlainMemo", 0.5, 0.5);
    // A cross pattern: red lines on yellow.
    const auto hatch = ObjectsNamed(page, QStringLiteral("HatchMemo"));
    ASSERT_EQ(hatch.size(), 1u);
    int red = 0, yellow = 0, other = 0;
    for (int i = 1; i < 400; ++i) {
        const QColor c = ColourIn(image, hatch[0]->Rect, i / 400.0, 0.5);
        if (Near(c, kRed, 60)) ++red;
        else if (Near(c, QColor(255, 255, 0), 30)) ++yellow;
        else ++other;
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(yellow, 200);
}

TEST(ViewFills, OnlyTheSettingsOfTheFillInUseAreWrittenBack) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("fills.fr3")));
    auto* memo = ObjectOf<TfrxMemoView>(report, QStringLiteral("GradientMemo"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->FillType, frxfill::ftGradient);
    EXPECT_EQ(memo->Fill.StartColor, QColor(0, 255, 0));
    EXPECT_EQ(memo->Fill.GradientStyle, frxfill::gsVertical);
    // The plain memo made a gradient here; the gradient memo a glass one.
    auto* plain = ObjectOf<TfrxMemoView>(report, QStringLiteral("PlainMemo"));
    plain->FillType = frxfill::ftGradient;
    plain->Fill.EndColor = QColor(255, 0, 0);
    memo->FillType = frxfill::ftGlass;
    memo->Fill.Color = QColor(0, 0, 255);
    const QString saved = QString::fromUtf8(SaveFr3(report));
    auto element = [&](const char* name) {
        return QRegularExpression(QStringLiteral("<TfrxMemoView Name=\"%1\"[^>]*>").arg(QLatin1String(name))).match(saved).captured();
    };
    const QString gradient = element("PlainMemo");
    EXPECT_TRUE(gradient.contains(QStringLiteral("FillType=\"ftGradient\""))) << gradient.toStdString();
    EXPECT_TRUE(gradient.contains(QStringLiteral("Fill.EndColor=\"255\""))) << gradient.toStdString();
    EXPECT_FALSE(gradient.contains(QStringLiteral("Fill.Color="))) << gradient.toStdString();
    const QString glass = element("GradientMemo");
    EXPECT_TRUE(glass.contains(QStringLiteral("FillType=\"ftGlass\""))) << glass.toStdString();
    EXPECT_TRUE(glass.contains(QStringLiteral("Fill.Color=\"16711680\""))) << glass.toStdString();
    EXPECT_FALSE(glass.contains(QStringLiteral("Fill.StartColor"))) << glass.toStdString();
    EXPECT_FALSE(glass.contains(QStringLiteral("Fill.GradientStyle"))) << glass.toStdString();
    // The hatched memo keeps its pattern settings.
    const QString hatch = element("HatchMemo");
    EXPECT_TRUE(hatch.contains(QStringLiteral("Fill.Style=\"bsCross\""))) << hatch.toStdString();
    EXPECT_TRUE(hatch.contains(QStringLiteral("Fill.ForeColor=\"255\""))) << hatch.toStdString();
}

} // namespace
} // namespace jx::test

namespace jx::test {
namespace {

// Fills of bands: under the band's views, on every output of the band.
TEST(BandFills, ABandsColourOrFillLiesUnderItsViews) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("bandfills.fr3")));
    TextData rows(report, QStringLiteral("rows"), {QStringLiteral("name")}, {{QStringLiteral("一")}, {QStringLiteral("二")}});
    ASSERT_TRUE(report.PrepareReport());
    const engine::PreparedPage& page = report.PreviewPages().Page(0);
    // The backgrounds are no texts of the page.
    EXPECT_EQ(page.Texts(), (QStringList{QStringLiteral("TITLE"), QStringLiteral("一"), QStringLiteral("二")}));
    const auto title = ObjectsNamed(page, QStringLiteral("ReportTitle1"));
    const auto rowsBack = ObjectsNamed(page, QStringLiteral("MasterData1"));
    ASSERT_EQ(title.size(), 1u);
    ASSERT_EQ(rowsBack.size(), 2u);
    EXPECT_EQ(title[0]->Kind, engine::PreparedKind::Background);
    EXPECT_NEAR(title[0]->Rect.width(), 190, 1e-3);
    EXPECT_NEAR(title[0]->Rect.height(), 60 * 25.4 / 96, 1e-3);
    const QImage image = RenderAt(page, 150);
    EXPECT_TRUE(Near(ColourIn(image, title[0]->Rect, 0.03, 0.9), kRed)) << ColourIn(image, title[0]->Rect, 0.03, 0.9);
    EXPECT_TRUE(Near(ColourIn(image, title[0]->Rect, 0.97, 0.9), kBlue)) << ColourIn(image, title[0]->Rect, 0.97, 0.9);
    for (const engine::PreparedObject* row : rowsBack)
        EXPECT_TRUE(Near(ColourIn(image, row->Rect, 0.8, 0.5), QColor(255, 255, 0), 5)) << ColourIn(image, row->Rect, 0.8, 0.5);
    // Written back as read.
    const QString saved = QString::fromUtf8(SaveFr3(report));
    EXPECT_TRUE(saved.contains(QStringLiteral("FillType=\"ftGradient\" Fill.StartColor=\"255\" Fill.EndColor=\"16711680\"")));
    EXPECT_TRUE(saved.contains(QStringLiteral("Fill.BackColor=\"65535\"")));
}

} // namespace
} // namespace jx::test
