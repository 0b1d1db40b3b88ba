// How a field's text becomes the requested value and the cache file name.
#include "report/engine/pictures/PictureReference.h"

#include <gtest/gtest.h>

using namespace jx::pictures;

namespace {

// One table row: the field text, the value pictureValue should give, the file name pictureFileName
// takes from that value, and whether isCacheFileName accepts it.
struct Reference {
    QString fieldText;
    QString value;     // what is requested
    QString fileName;  // last segment
    bool cached;       // the cache may use the name
};

// A failing case is named by its field text alone.
void PrintTo(const Reference& r, std::ostream* os) { *os << '"' << r.fieldText.toStdString() << '"'; }

class PictureReference : public ::testing::TestWithParam<Reference> {};

TEST_P(PictureReference, GivesValueFileNameAndCacheUse) {
    const Reference& r = GetParam();
    const QString value = pictureValue(r.fieldText);
    EXPECT_EQ(value.toStdString(), r.value.toStdString());
    EXPECT_EQ(pictureFileName(value).toStdString(), r.fileName.toStdString());
    // The file name comes from the trimmed, comma-free value, not from the raw field text.
    EXPECT_EQ(isCacheFileName(pictureFileName(value)), r.cached);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureReference,
    ::testing::Values(
        Reference{"img/2019/a.jpg", "img/2019/a.jpg", "a.jpg", true},
        Reference{" \t img/2019/a.jpg\r\n", "img/2019/a.jpg", "a.jpg", true},
        Reference{"a,b.jpg", "ab.jpg", "ab.jpg", true},
        Reference{",x/,a b.png,", "x/a b.png", "a b.png", true},
        Reference{"dir\\sub\\b.png", "dir\\sub\\b.png", "b.png", true},
        Reference{"C:b.png", "C:b.png", "b.png", true},
        Reference{"http://host/p/c.gif", "http://host/p/c.gif", "c.gif", true},
        Reference{"图片/照片 1.png", "图片/照片 1.png", "照片 1.png", true},
        Reference{"../../evil.png", "../../evil.png", "evil.png", true},
        Reference{"..\\..\\evil.png", "..\\..\\evil.png", "evil.png", true},
        // Commas go after the trim, so blanks they guarded stay.
        Reference{" , , ", " ", " ", true},
        Reference{"", "", "", false},
        Reference{"pics/", "pics/", "", false},
        Reference{"pics\\", "pics\\", "", false},
        Reference{"x:", "x:", "", false},
        Reference{".", ".", ".", false},
        Reference{"..", "..", "..", false},
        Reference{"x/.", "x/.", ".", false},
        Reference{"x/..", "x/..", "..", false},
        Reference{"x/...", "x/...", "...", true}));

TEST(PictureBase, LosesBlanksAtBothEndsOnly) {
    EXPECT_EQ(pictureBase(QStringLiteral(" \thttp://h/p/?a=1 b\r\n")), QStringLiteral("http://h/p/?a=1 b"));
    // Only the ends are trimmed, so the inner space stays. A control character counts as blank
    // here, so " \x01 " becomes empty.
    EXPECT_TRUE(pictureBase(QStringLiteral(" \x01 ")).isEmpty());
}

TEST(CacheFileName, RefusesWhatCouldLeaveTheFolder) {
    // Refused: empty, . and .., either separator, and an embedded NUL character.
    for (const QString& name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                                QStringLiteral("a\\b"), QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")}) {
        EXPECT_FALSE(isCacheFileName(name)) << name.toStdString();
    }
}

} // namespace
