// Stretched bands: memo heights measured from their text and font, bands
// growing with them, and a grown band moving to the next page.
#include "tests/report/prepare/PrepareFixture.h"

using jx::test::ReportBuilder;
using jx::test::Row;

namespace {

struct Stretchy {
    ReportBuilder b;
    TfrxDBDataset* d = nullptr;
    TfrxDataBand* master = nullptr;
    TfrxMemoView* text = nullptr;
    TfrxMemoView* side = nullptr;

    explicit Stretchy(const QStringList& texts, double width = 60) {
        std::vector<Row> rows;
        for (const QString& t : texts) rows.push_back({t});
        d = b.Data(QStringLiteral("d"), {QStringLiteral("text")}, rows);
        master = b.Master(QStringLiteral("MasterData1"), d, 10);
        master->Stretched = true;
        text = b.FieldMemo(master, QStringLiteral("Text"), d, QStringLiteral("text"), 0, width);
        text->StretchMode = frx::smActualHeight;
        text->Font.Size = 10;
        side = b.Memo(master, QStringLiteral("Side"), QStringLiteral("旁"), 100, 20);
        side->StretchMode = frx::smMaxHeight;
    }

    QRectF rectOf(const QString& memo, int index, int page = 0) {
        std::vector<QRectF> rects;
        for (const auto& o : b.Pages().Page(page).Objects)
            if (o.Name == memo) rects.push_back(o.Rect);
        return rects.at(std::size_t(index));
    }
};

} // namespace

TEST(Stretch, MemosTakeTheHeightOfTheirTextAndTheBandGrowsWithThem) {
    Stretchy s({jx::test::NumberedLines(1), jx::test::NumberedLines(4), jx::test::NumberedLines(8)});
    ASSERT_TRUE(s.b.Prepare());
    const auto rows = s.b.Outputs(0, QStringLiteral("MasterData1"));
    ASSERT_EQ(rows.size(), 3u);
    const double gaps = 2 * s.text->GapY;
    const double one = s.rectOf(QStringLiteral("Text"), 0).height() - gaps;
    const double four = s.rectOf(QStringLiteral("Text"), 1).height() - gaps;
    const double eight = s.rectOf(QStringLiteral("Text"), 2).height() - gaps;
    // A 10 pt line is a little over 3.5 mm (leading and spacing included).
    EXPECT_GT(one, 3.5);
    EXPECT_LT(one, 6.5);
    EXPECT_NEAR(four, 4 * one, 1e-6);
    EXPECT_NEAR(eight, 8 * one, 1e-6);
    // The band keeps its designed height when the text is shorter, and grows
    // to the memo's bottom when it is longer; the side memo follows the band.
    EXPECT_DOUBLE_EQ(rows[0].Height, 10);
    EXPECT_NEAR(rows[1].Height, four + gaps, 1e-6);
    EXPECT_NEAR(rows[2].Top, rows[1].Top + rows[1].Height, 1e-6);
    EXPECT_NEAR(s.rectOf(QStringLiteral("Side"), 2).height(), rows[2].Height, 1e-6);
}

TEST(Stretch, LongTextWrapsWithinTheMemoWidth) {
    const QString paragraph = QString(60, QChar(0x4E2D)); // 60 CJK characters, no line end
    Stretchy narrow({paragraph}, 30);
    Stretchy wide({paragraph}, 180);
    ASSERT_TRUE(narrow.b.Prepare());
    ASSERT_TRUE(wide.b.Prepare());
    const double narrowHeight = narrow.rectOf(QStringLiteral("Text"), 0).height();
    const double wideHeight = wide.rectOf(QStringLiteral("Text"), 0).height();
    EXPECT_GT(narrowHeight, 3 * wideHeight);
}

TEST(Stretch, AnUnstretchedBandKeepsItsHeightAndAGrownBandMovesToTheNextPage) {
    {
        Stretchy s({jx::test::NumberedLines(20)});
        s.master->Stretched = false;
        ASSERT_TRUE(s.b.Prepare());
        EXPECT_DOUBLE_EQ(s.b.Outputs(0, QStringLiteral("MasterData1")).front().Height, 10);
        EXPECT_DOUBLE_EQ(s.rectOf(QStringLiteral("Text"), 0).height(), 10);
    }
    QStringList texts(26, jx::test::NumberedLines(1));
    texts << jx::test::NumberedLines(10);
    Stretchy s(texts);
    ASSERT_TRUE(s.b.Prepare());
    ASSERT_EQ(s.b.PageCount(), 2);
    EXPECT_EQ(s.b.Outputs(0, QStringLiteral("MasterData1")).size(), 26u);
    const auto moved = s.b.Outputs(1, QStringLiteral("MasterData1"));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_DOUBLE_EQ(moved.front().Top, 10);
    EXPECT_GT(moved.front().Height, 30);
}

TEST(Stretch, WordWrapLineSpacingAndGapsGiveTheMeasuredHeight) {
    const QString paragraph = QString(60, QChar(0x4E2D));
    auto heightOf = [&](auto setUp) {
        Stretchy s({paragraph}, 40);
        setUp(*s.text);
        EXPECT_TRUE(s.b.Prepare());
        return s.rectOf(QStringLiteral("Text"), 0).height();
    };
    const double wrapped = heightOf([](TfrxMemoView&) {});
    const double oneLine = heightOf([](TfrxMemoView& m) { m.WordWrap = false; });
    const double spaced = heightOf([](TfrxMemoView& m) { m.LineSpacing += 2; });
    const double gapped = heightOf([](TfrxMemoView& m) { m.GapY += 3; });
    const double lineHeight = oneLine - 2 * 0.25; // default GapY
    const int lines = int(std::lround((wrapped - 0.5) / lineHeight));
    EXPECT_GT(lines, 3);
    EXPECT_NEAR(wrapped, lines * lineHeight + 0.5, 1e-6);
    EXPECT_NEAR(spaced, wrapped + 2 * lines, 1e-6);
    EXPECT_NEAR(gapped, wrapped + 6, 1e-6);
}

TEST(Stretch, AutoWidthMemosTakeTheWidthOfTheirWidestLine) {
    ReportBuilder b;
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("t")},
                     jx::test::RowsOf({QStringLiteral("短"), QStringLiteral("长一些的文字"), QStringLiteral("短\r\n长长长长长长长长")}));
    auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
    auto* memo = b.FieldMemo(master, QStringLiteral("T"), d, QStringLiteral("t"), 0, 5);
    memo->AutoWidth = true;
    memo->WordWrap = false;
    ASSERT_TRUE(b.Prepare());
    const auto rects = b.RectsOf(0, QStringLiteral("T"));
    ASSERT_EQ(rects.size(), 3u);
    const double perCharacter = (rects[1].width() - 2 * memo->GapX) / 6;
    EXPECT_NEAR(rects[0].width(), perCharacter + 2 * memo->GapX, 0.05);
    EXPECT_NEAR(rects[2].width(), 8 * perCharacter + 2 * memo->GapX, 0.05);
}
