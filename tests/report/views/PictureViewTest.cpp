// Pictures with Transparent: pixels of their transparent colour let the
// view below show through, in pictures as printers and PDF draw them.
#include "report/engine/TfrxPictureView.h"
#include "tests/report/template/Fr3Support.h"
#include "tests/report/views/ViewsSupport.h"
#include "tools/templatecheck/XmlCompare.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

using namespace colours;

// A picture of `ground` with a blue square in its middle.
QByteArray SquareOn(const QColor& ground) {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(ground);
    QPainter(&image).fillRect(QRect(70, 20, 60, 60), kBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct TransparencyCase {
    const char* view;
    QColor ground;      // of the picture
    QColor atCorner;    // seen where the picture shows its ground
};

std::ostream& operator<<(std::ostream& out, const TransparencyCase& c) { return out << c.view; }

class PictureTransparency : public ::testing::TestWithParam<TransparencyCase> {};

TEST_P(PictureTransparency, OnlyTheTransparentColourLetsTheViewBelowShowThrough) {
    const TransparencyCase& c = GetParam();
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("pictures.fr3")));
    auto* picture = ObjectOf<TfrxPictureView>(report, QString::fromLatin1(c.view));
    ASSERT_NE(picture, nullptr);
    picture->SetPicture(SquareOn(c.ground));
    ASSERT_TRUE(report.PrepareReport());
    const engine::PreparedPage& page = report.PreviewPages().Page(0);
    const auto objects = ObjectsNamed(page, QString::fromLatin1(c.view));
    ASSERT_EQ(objects.size(), 1u);
    const QImage image = RenderAt(page, 150);
    const QColor corner = ColourIn(image, objects[0]->Rect, 0.92, 0.9);
    const QColor middle = ColourIn(image, objects[0]->Rect, 0.5, 0.5);
    EXPECT_TRUE(Near(corner, c.atCorner, 30)) << corner;
    EXPECT_TRUE(Near(middle, kBlue, 30)) << middle;
}

INSTANTIATE_TEST_SUITE_P(Views, PictureTransparency,
                         ::testing::Values(TransparencyCase{"Stamp", QColor(Qt::white), kRed},
                                           TransparencyCase{"Opaque", QColor(Qt::white), QColor(Qt::white)},
                                           TransparencyCase{"GreenKey", QColor(0, 255, 0), kRed},
                                           TransparencyCase{"GreenKey", QColor(Qt::white), QColor(Qt::white)}));

TEST(PictureTransparency, TheSettingsAreWrittenBack) {
    TfrxReport report(nullptr);
    const QByteArray bytes = Fr3Bytes(QStringLiteral("pictures.fr3"));
    LoadFr3(report, bytes);
    EXPECT_EQ(ObjectOf<TfrxPictureView>(report, QStringLiteral("GreenKey"))->TransparentColor, QColor(0, 255, 0));
    const QString difference = templatecheck::FirstDifference(bytes, SaveFr3(report));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
} // namespace jx::test
