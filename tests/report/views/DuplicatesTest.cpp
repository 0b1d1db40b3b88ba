// Memos that repeat the value of the row above: Duplicates joins them into
// one (dmMerge), leaves them out (dmHide) or prints them empty (dmClear);
// a new page shows the value again.
#include "report/engine/TfrxMemoView.h"
#include "tests/report/template/Fr3Support.h"
#include "tests/report/views/ViewsSupport.h"
#include "tools/templatecheck/XmlCompare.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

constexpr double kRow = 30 * 25.4 / 96; // the band's height in mm

std::vector<QStringList> Kinds(std::initializer_list<const char*> kinds) {
    std::vector<QStringList> rows;
    for (const char* k : kinds) rows.push_back({QString::fromUtf8(k)});
    return rows;
}

struct DuplicateCase {
    const char* view;
    std::vector<const char*> texts;
    std::vector<int> rows; // how many rows each output covers
};

std::ostream& operator<<(std::ostream& out, const DuplicateCase& c) { return out << c.view; }

class Duplicates : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(Duplicates, RepeatedValuesAreJoinedLeftOutOrEmptied) {
    const DuplicateCase& c = GetParam();
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("duplicates.fr3")));
    TextData data(report, QStringLiteral("rows"), {QStringLiteral("kind")}, Kinds({"甲", "甲", "甲", "乙", "乙", "丙"}));
    ASSERT_TRUE(report.PrepareReport());
    const auto objects = ObjectsNamed(report.PreviewPages().Page(0), QString::fromLatin1(c.view));
    ASSERT_EQ(objects.size(), c.texts.size());
    double top = objects[0]->Rect.top();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objects[i]->Text, QString::fromUtf8(c.texts[i]));
        EXPECT_NEAR(objects[i]->Rect.height(), c.rows[i] * kRow, 0.01);
        if (c.rows.size() == c.texts.size() && std::string(c.view) != "Hidden") {
            EXPECT_NEAR(objects[i]->Rect.top(), top, 0.01);
            top += c.rows[i] * kRow;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachMode, Duplicates,
    ::testing::Values(DuplicateCase{"Merged", {"甲", "乙", "丙"}, {3, 2, 1}},
                      DuplicateCase{"Hidden", {"甲", "乙", "丙"}, {1, 1, 1}},
                      DuplicateCase{"Cleared", {"甲", "", "", "乙", "", "丙"}, {1, 1, 1, 1, 1, 1}},
                      DuplicateCase{"Shown", {"甲", "甲", "甲", "乙", "乙", "丙"}, {1, 1, 1, 1, 1, 1}}));

TEST(DuplicatesDrawing, AJoinedMemoHasNoFrameLineBetweenItsRows) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("duplicates.fr3")));
    TextData data(report, QStringLiteral("rows"), {QStringLiteral("kind")}, Kinds({"甲", "甲", "乙"}));
    ASSERT_TRUE(report.PrepareReport());
    const engine::PreparedPage& page = report.PreviewPages().Page(0);
    const QImage image = RenderAt(page, 150);
    const auto merged = ObjectsNamed(page, QStringLiteral("Merged"));
    const auto cleared = ObjectsNamed(page, QStringLiteral("Cleared"));
    ASSERT_EQ(merged.size(), 2u);
    ASSERT_EQ(cleared.size(), 3u);
    // Halfway down the joined memo, where the two rows meet, and at its foot.
    EXPECT_TRUE(Near(ColourIn(image, merged[0]->Rect, 0.8, 0.5), QColor(Qt::white), 30))
        << ColourIn(image, merged[0]->Rect, 0.8, 0.5);
    EXPECT_TRUE(Near(ColourIn(image, merged[0]->Rect, 0.8, 1.0), QColor(Qt::red), 60))
        << ColourIn(image, merged[0]->Rect, 0.8, 1.0);
    // The emptied memo keeps its frame between the rows.
    EXPECT_TRUE(Near(ColourIn(image, cleared[0]->Rect, 0.8, 1.0), QColor(Qt::red), 60))
        << ColourIn(image, cleared[0]->Rect, 0.8, 1.0);
}

TEST(DuplicatesDrawing, ANewPageShowsTheValueAgain) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("duplicates.fr3")));
    // More rows of one value than a page holds.
    std::vector<QStringList> rows(60, QStringList{QStringLiteral("甲")});
    TextData data(report, QStringLiteral("rows"), {QStringLiteral("kind")}, rows);
    ASSERT_TRUE(report.PrepareReport());
    ASSERT_GE(report.PreviewPages().Count(), 2);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const auto merged = ObjectsNamed(report.PreviewPages().Page(p), QStringLiteral("Merged"));
        ASSERT_EQ(merged.size(), 1u);
        EXPECT_EQ(merged[0]->Text, QStringLiteral("甲"));
        EXPECT_GT(merged[0]->Rect.height(), 10 * kRow);
        EXPECT_EQ(ObjectsNamed(report.PreviewPages().Page(p), QStringLiteral("Hidden")).size(), 1u);
    }
}

TEST(DuplicatesDrawing, TheSettingIsReadAndWrittenBack) {
    TfrxReport report(nullptr);
    const QByteArray bytes = Fr3Bytes(QStringLiteral("duplicates.fr3"));
    LoadFr3(report, bytes);
    EXPECT_EQ(ObjectOf<TfrxMemoView>(report, QStringLiteral("Merged"))->Duplicates, frx::dmMerge);
    EXPECT_EQ(ObjectOf<TfrxMemoView>(report, QStringLiteral("Shown"))->Duplicates, frx::dmShow);
    const QString difference = templatecheck::FirstDifference(bytes, SaveFr3(report));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
} // namespace jx::test
