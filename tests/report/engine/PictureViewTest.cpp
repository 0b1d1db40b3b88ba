// Picture views recognise PNG, JPEG, BMP and GIF by their content and stay
// empty for anything else.
#include "report/engine/TfrxPictureView.h"
#include "tests/report/engine/EngineTestSupport.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

QBuffer* openBuffer(QByteArray& bytes, QBuffer& buffer) {
    buffer.setBuffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return &buffer;
}

class PictureFormat : public ::testing::TestWithParam<const char*> {};

TEST_P(PictureFormat, IsRecognisedFromTheContent) {
    QByteArray bytes = pictureBytes(GetParam());
    ASSERT_FALSE(bytes.isEmpty());
    TfrxPictureView view;
    QBuffer buffer;
    openBuffer(bytes, buffer);
    buffer.seek(bytes.size());  // the loader goes back to the start itself
    view.LoadPictureFromStream(buffer);
    EXPECT_EQ(view.GraphicFormat(), QString::fromLatin1(GetParam()));
    EXPECT_EQ(view.Picture(), bytes);
    EXPECT_FALSE(view.Image().isNull());
    EXPECT_FALSE(view.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureFormat, ::testing::Values("PNG", "JPEG", "BMP", "GIF"));

struct NoPicture {
    const char* what;
    QByteArray bytes;
};
void PrintTo(const NoPicture& c, std::ostream* os) { *os << c.what; }

class NotAPicture : public ::testing::TestWithParam<NoPicture> {};

TEST_P(NotAPicture, LeavesTheViewEmpty) {
    TfrxPictureView view;
    view.SetPicture(pictureBytes("PNG"));  // a picture it had before goes too
    ASSERT_FALSE(view.IsEmpty());
    QByteArray bytes = GetParam().bytes;
    QBuffer buffer;
    openBuffer(bytes, buffer);
    view.LoadPictureFromStream(buffer);
    EXPECT_TRUE(view.IsEmpty());
    EXPECT_TRUE(view.Picture().isEmpty());
    EXPECT_TRUE(view.Image().isNull());
    EXPECT_TRUE(view.GraphicFormat().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotAPicture,
    ::testing::Values(NoPicture{"empty stream", QByteArray()}, NoPicture{"text", "<html>404 Not Found</html>"},
                      NoPicture{"garbage", QByteArray::fromHex("00112233445566778899aabbccddeeff")},
                      NoPicture{"a PNG cut short", pictureBytes("PNG").left(20)},
                      NoPicture{"a PNG signature and nothing", "\x89PNG\r\n\x1a\n"},
                      NoPicture{"BM and rubbish", "BM this is no bitmap at all, not really"},
                      NoPicture{"TIFF", QByteArray::fromHex("49492a00080000000000")}));

TEST(PictureView, StreamsAreReadFromTheirPositionWhenAskedTo) {
    QByteArray bytes = "prefix" + pictureBytes("BMP");
    QBuffer buffer;
    openBuffer(bytes, buffer);
    buffer.seek(6);
    TfrxPictureView view;
    view.LoadPictureFromStream(buffer, false);
    EXPECT_EQ(view.GraphicFormat(), QStringLiteral("BMP"));

    buffer.seek(6);
    view.LoadPictureFromStream(buffer, true);  // from the start: "prefix..." is no picture
    EXPECT_TRUE(view.IsEmpty());
}

} // namespace
} // namespace jx::test
