// What the page renderer draws, read back from rendered images: justified
// text, ruled memos and pictures placed by Center, Stretched and
// KeepAspectRatio.
#include "report/engine/output/PageRenderer.h"
#include "report/engine/prepare/TextLayout.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace jx::engine;

namespace {

constexpr double kDpi = 200;
constexpr double kPxPerMm = kDpi / 25.4;

bool dark(QRgb p) { return qGray(p) < 128; }
bool red(QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }

PreparedPage pageWith(PreparedObject o) {
    PreparedPage page;
    page.Width = 120;
    page.Height = 80;
    page.Objects.push_back(std::move(o));
    return page;
}

PreparedObject memo(const QString& text, const QRectF& rect, frx::TfrxHAlign align, bool underlines = false) {
    PreparedObject o;
    o.Kind = PreparedKind::Text;
    o.Name = QStringLiteral("M");
    o.Rect = rect;
    o.Text = text;
    auto style = std::make_shared<TextStyle>();
    style->Font.Name = QStringLiteral("Arial");
    style->Font.Size = 10;
    style->HAlign = align;
    style->GapX = 0.5;
    style->GapY = 0.5;
    style->Underlines = underlines;
    o.Style = style;
    return o;
}

// The rightmost dark pixel in a band of rows, in mm, or nothing.
std::optional<double> rightmostInk(const QImage& image, double topMm, double bottomMm) {
    std::optional<double> right;
    for (int y = int(topMm * kPxPerMm); y < int(bottomMm * kPxPerMm) && y < image.height(); ++y)
        for (int x = image.width() - 1; x >= 0; --x)
            if (dark(image.pixel(x, y))) {
                if (!right || x / kPxPerMm > *right) right = x / kPxPerMm;
                break;
            }
    return right;
}

} // namespace

TEST(Render, JustifiedLinesReachTheRightEdgeExceptAParagraphsLast) {
    // Three of these words nearly fill 60 mm: two leave room in 50.
    const QRectF rect(10, 10, 50, 40);
    const QString text = QStringLiteral("WWWWWW WWWWWW WWWWWW WWWWWW WWWWWW");
    const QImage left = RenderPageImage(pageWith(memo(text, rect, frx::haLeft)), kDpi);
    const QImage block = RenderPageImage(pageWith(memo(text, rect, frx::haBlock)), kDpi);

    const PreparedObject justified = memo(text, rect, frx::haBlock);
    const TextStyle& style = *justified.Style;
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(int(kPxPerMm * 1000));
    device.setDotsPerMeterY(int(kPxPerMm * 1000));
    const QFont font = DeviceFont(style, &device, kPxPerMm);
    const LaidOutText laid = LayoutText(text, font, &device, (rect.width() - 1) * kPxPerMm, 0, true);
    ASSERT_GE(laid.lines.size(), 2u);
    const double lineMm = laid.lineHeight / kPxPerMm;
    const double innerRight = rect.right() - 0.5;

    const auto firstLeft = rightmostInk(left, rect.top() + 0.5, rect.top() + 0.5 + lineMm);
    const auto firstBlock = rightmostInk(block, rect.top() + 0.5, rect.top() + 0.5 + lineMm);
    ASSERT_TRUE(firstLeft && firstBlock);
    const double firstWidth = laid.lines.front().width / kPxPerMm;
    ASSERT_LT(firstWidth, rect.width() - 1 - 1.5) << "the first line should leave room to spread";
    EXPECT_NEAR(*firstLeft, rect.left() + 0.5 + firstWidth, 0.8);
    EXPECT_NEAR(*firstBlock, innerRight, 0.8);
    // The paragraph's last line stays as it is.
    const double lastTop = rect.top() + 0.5 + lineMm * double(laid.lines.size() - 1);
    EXPECT_NEAR(*rightmostInk(block, lastTop, lastTop + lineMm), *rightmostInk(left, lastTop, lastTop + lineMm), 0.2);
}

TEST(Render, UnderlinesRuleTheMemoDownToItsBottom) {
    const QRectF rect(10, 10, 60, 30);
    auto ruledRows = [&](bool underlines, const QString& text) {
        const QImage image = RenderPageImage(pageWith(memo(text, rect, frx::haLeft, underlines)), kDpi);
        int rules = 0;
        bool inRule = false;
        for (int y = 0; y < image.height(); ++y) {
            int ink = 0;
            for (int x = int(rect.left() * kPxPerMm); x < int(rect.right() * kPxPerMm); ++x) ink += dark(image.pixel(x, y));
            const bool rule = ink > 0.95 * rect.width() * kPxPerMm;
            if (rule && !inRule) ++rules;
            inRule = rule;
        }
        return rules;
    };
    // A 10 pt line is about 4.5 mm: six rules in 30 mm, with text or without.
    EXPECT_GE(ruledRows(true, QStringLiteral("一行")), 5);
    EXPECT_LE(ruledRows(true, QStringLiteral("一行")), 7);
    EXPECT_EQ(ruledRows(true, QString()), ruledRows(true, QStringLiteral("一行")));
    EXPECT_EQ(ruledRows(false, QStringLiteral("一行")), 0);
}

namespace {

struct PictureCase {
    const char* name;
    bool stretched;
    bool keepAspect;
    bool center;
    QRectF expected; // mm on the page; the view is (10, 10, 40, 40)
};

class PicturePlacement : public ::testing::TestWithParam<PictureCase> {};

} // namespace

TEST_P(PicturePlacement, APictureTakesThePlaceItsFlagsGiveIt) {
    const PictureCase& c = GetParam();
    // 20 x 10 pixels at 1 pixel per mm: 20 x 10 mm at its own size.
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setDotsPerMeterX(1000);
    picture.setDotsPerMeterY(1000);
    PreparedObject o;
    o.Kind = PreparedKind::Picture;
    o.Rect = QRectF(10, 10, 40, 40);
    o.Picture = std::make_shared<const QImage>(picture);
    o.PictureStretched = c.stretched;
    o.KeepAspectRatio = c.keepAspect;
    o.Center = c.center;
    const QImage image = RenderPageImage(pageWith(o), kDpi);

    QRectF found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (red(image.pixel(x, y))) found |= QRectF(x / kPxPerMm, y / kPxPerMm, 1 / kPxPerMm, 1 / kPxPerMm);
    EXPECT_NEAR(found.left(), c.expected.left(), 0.3);
    EXPECT_NEAR(found.top(), c.expected.top(), 0.3);
    EXPECT_NEAR(found.right(), c.expected.right(), 0.3);
    EXPECT_NEAR(found.bottom(), c.expected.bottom(), 0.3);
}

INSTANTIATE_TEST_SUITE_P(
    Render, PicturePlacement,
    ::testing::Values(PictureCase{"StretchedKeepingItsShape", true, true, false, QRectF(10, 10, 40, 20)},
                      PictureCase{"StretchedKeepingItsShapeCentred", true, true, true, QRectF(10, 20, 40, 20)},
                      PictureCase{"StretchedToTheView", true, false, false, QRectF(10, 10, 40, 40)},
                      PictureCase{"OwnSize", false, false, false, QRectF(10, 10, 20, 10)},
                      PictureCase{"OwnSizeCentred", false, true, true, QRectF(20, 25, 20, 10)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Render, TurnedTextRunsUpTheMemo) {
    auto inkBox = [](int rotation) {
        PreparedObject o = memo(QStringLiteral("WWWWWWWWWW"), QRectF(10, 10, 60, 60), frx::haCenter);
        auto style = std::make_shared<TextStyle>(*o.Style);
        style->Rotation = rotation;
        style->VAlign = frx::vaCenter;
        o.Style = style;
        const QImage image = RenderPageImage(pageWith(o), kDpi);
        QRectF box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (dark(image.pixel(x, y))) box |= QRectF(x / kPxPerMm, y / kPxPerMm, 1 / kPxPerMm, 1 / kPxPerMm);
        return box;
    };
    const QRectF flat = inkBox(0);
    const QRectF turned = inkBox(90);
    ASSERT_GT(flat.width(), 3 * flat.height());
    EXPECT_NEAR(turned.height(), flat.width(), 1.0);
    EXPECT_NEAR(turned.width(), flat.height(), 1.0);
    EXPECT_NEAR(turned.center().x(), 40, 1.0);
    EXPECT_NEAR(turned.center().y(), 40, 1.0);
}
