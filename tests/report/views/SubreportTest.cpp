// Subreports of a template of ours: the subreport's page prepared in place
// on each output of its band, that page never printed on its own.
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/prepare/TextLayout.h"
#include "report/engine/views/TfrxSubreport.h"
#include "tests/report/template/Fr3Support.h"
#include "tests/report/views/ViewsSupport.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

std::vector<QStringList> numbered(const QString& prefix, int count) {
    std::vector<QStringList> rows;
    for (int i = 1; i <= count; ++i) rows.push_back({prefix + QString::number(i)});
    return rows;
}

class Subreports : public ::testing::Test {
protected:
    void Load(int orders, int lines) {
        report.LoadFromFile(Fr3Path(QStringLiteral("subreport.fr3")));
        ordersData = std::make_unique<TextData>(report, QStringLiteral("orders"), QStringList{QStringLiteral("order")},
                                                numbered(QStringLiteral("订单"), orders));
        linesData = std::make_unique<TextData>(report, QStringLiteral("lines"), QStringList{QStringLiteral("item")},
                                               numbered(QStringLiteral("货品"), lines));
    }
    QStringList AllTexts(const QString& view) {
        QStringList texts;
        for (const engine::PreparedPage& page : report.PreviewPages().Pages())
            for (const engine::PreparedObject* o : ObjectsNamed(page, view)) texts << o->Text;
        return texts;
    }

    TfrxReport report{nullptr};
    std::unique_ptr<TextData> ordersData, linesData;
};

TEST_F(Subreports, TheSubreportsPagePrintsInPlaceUnderEachRowOfItsBand) {
    Load(2, 3);
    auto* subreport = ObjectOf<TfrxSubreport>(report, QStringLiteral("Subreport1"));
    ASSERT_NE(subreport, nullptr);
    EXPECT_TRUE(subreport->PrintOnParent);
    EXPECT_EQ(subreport->SubreportPage(), ObjectOf<TfrxReportPage>(report, QStringLiteral("Page2")));
    ASSERT_TRUE(report.PrepareReport());
    // One page: the subreport's page does not print on its own.
    ASSERT_EQ(report.PreviewPages().Count(), 1);
    const engine::PreparedPage& page = report.PreviewPages().Page(0);
    const auto orders = ObjectsNamed(page, QStringLiteral("OrderMemo"));
    const auto lines = ObjectsNamed(page, QStringLiteral("LineMemo"));
    ASSERT_EQ(orders.size(), 2u);
    ASSERT_EQ(lines.size(), 6u);
    const QStringList expected{QStringLiteral("货品1"), QStringLiteral("货品2"), QStringLiteral("货品3")};
    for (int order = 0; order < 2; ++order) {
        // The lines stand at the subreport's place (10 mm in, 6 mm down from
        // the row), one below the other, before the next order.
        for (int i = 0; i < 3; ++i) {
            const engine::PreparedObject* line = lines[std::size_t(order * 3 + i)];
            EXPECT_EQ(line->Text, expected[i]);
            EXPECT_NEAR(line->Rect.left(), 10 + 10, 1e-3);
            EXPECT_NEAR(line->Rect.top(), orders[std::size_t(order)]->Rect.top() + 6 + i * 5, 1e-3);
        }
    }
    // The band grew to hold them: the next order comes after the last line.
    EXPECT_GE(orders[1]->Rect.top(), lines[2]->Rect.bottom() - 1e-3);
    const auto end = ObjectsNamed(page, QStringLiteral("EndMemo"));
    ASSERT_EQ(end.size(), 1u);
    EXPECT_GE(end[0]->Rect.top(), lines[5]->Rect.bottom() - 1e-3);
}

TEST_F(Subreports, ContentLongerThanThePageRunsOnOverPageBreaks) {
    Load(1, 80);
    ObjectOf<TfrxSubreport>(report, QStringLiteral("Subreport1"))->PrintOnParent = false;
    ASSERT_TRUE(report.PrepareReport());
    ASSERT_GE(report.PreviewPages().Count(), 2);
    QStringList all;
    for (int i = 1; i <= 80; ++i) all << QStringLiteral("货品%1").arg(i);
    EXPECT_EQ(AllTexts(QStringLiteral("LineMemo")), all);
    for (const engine::PreparedPage& page : report.PreviewPages().Pages())
        for (const engine::PreparedObject* o : ObjectsNamed(page, QStringLiteral("LineMemo")))
            EXPECT_LE(o->Rect.bottom(), 297 - 10 + 1e-3) << o->Text.toStdString();
}

TEST_F(Subreports, ASubreportOfAMissingPageLeavesItsBandAsItIs) {
    Load(2, 3);
    ObjectOf<TfrxSubreport>(report, QStringLiteral("Subreport1"))->SetPageName(QStringLiteral("NoSuchPage"));
    ASSERT_TRUE(report.PrepareReport());
    // Page2 is no subreport's now: it prints on its own after Page1.
    ASSERT_EQ(report.PreviewPages().Count(), 2);
    EXPECT_EQ(ObjectsNamed(report.PreviewPages().Page(0), QStringLiteral("LineMemo")).size(), 0u);
    EXPECT_EQ(ObjectsNamed(report.PreviewPages().Page(1), QStringLiteral("LineMemo")).size(), 3u);
    const auto orders = ObjectsNamed(report.PreviewPages().Page(0), QStringLiteral("OrderMemo"));
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_NEAR(orders[1]->Rect.top() - orders[0]->Rect.top(), 12, 1e-3);
}

TEST_F(Subreports, APageThatIsItsOwnSubreportStops) {
    Load(1, 2);
    auto* page2 = ObjectOf<TfrxReportPage>(report, QStringLiteral("Page2"));
    auto* band = ObjectOf<TfrxBand>(report, QStringLiteral("MasterData2"));
    ASSERT_NE(band, nullptr);
    auto inner = std::make_unique<TfrxSubreport>();
    inner->SetParent(band);
    TfrxSubreport* self = inner.release();
    self->SetName(QStringLiteral("SelfSubreport"));
    self->SetBounds(100, 0, 50, 5);
    self->SetPageName(page2->Name());
    ASSERT_TRUE(report.PrepareReport());
    EXPECT_EQ(report.PreviewPages().Count(), 1);
    EXPECT_EQ(AllTexts(QStringLiteral("LineMemo")), (QStringList{QStringLiteral("货品1"), QStringLiteral("货品2")}));
}

} // namespace
} // namespace jx::test
