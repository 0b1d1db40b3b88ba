// Groups: headers on a changed condition, footers with the values of the
// ending group, line numbers within a group, totals per group and overall,
// nested groups and groups that start new pages.
#include "tests/report/prepare/PrepareFixture.h"

using jx::test::ReportBuilder;
using jx::test::Row;

namespace {

struct Sales {
    ReportBuilder b;
    TfrxDBDataset* d = nullptr;
    TfrxGroupHeader* group = nullptr;
    TfrxDataBand* master = nullptr;

    Sales() {
        d = b.Data(QStringLiteral("d"), {QStringLiteral("region"), QStringLiteral("dept"), QStringLiteral("name"), QStringLiteral("amount")},
                   {{QStringLiteral("东区"), QStringLiteral("A"), QStringLiteral("a1"), 10},
                    {QStringLiteral("东区"), QStringLiteral("A"), QStringLiteral("a2"), 20},
                    {QStringLiteral("东区"), QStringLiteral("B"), QStringLiteral("b1"), 5},
                    {QStringLiteral("西区"), QStringLiteral("C"), QStringLiteral("c1"), 1},
                    {QStringLiteral("西区"), QStringLiteral("C"), QStringLiteral("c2"), 2},
                    {QStringLiteral("西区"), QStringLiteral("C"), QStringLiteral("c3"), 3}});
    }
};

} // namespace

TEST(Groups, HeadersFootersLineNumbersAndTotals) {
    Sales s;
    ReportBuilder& b = s.b;
    auto* group = b.Band<TfrxGroupHeader>(QStringLiteral("GroupHeader1"), 8);
    group->Condition = QStringLiteral("<d.\"dept\">");
    b.Memo(group, QStringLiteral("Dept"), QStringLiteral("部门 [<d.\"dept\">]"));
    auto* master = b.Master(QStringLiteral("MasterData1"), s.d, 6);
    b.Memo(master, QStringLiteral("Row"), QStringLiteral("[Line]/[Line#] [<d.\"name\">]"));
    auto* groupFooter = b.Band<TfrxGroupFooter>(QStringLiteral("GroupFooter1"), 6);
    b.Memo(groupFooter, QStringLiteral("GroupTotal"),
           QStringLiteral("[<d.\"dept\">] 合计 [SUM(<d.\"amount\">)] 共[COUNT(MasterData1)]行"), 0, 80);
    auto* footer = b.Band<TfrxFooter>(QStringLiteral("Footer1"), 6);
    b.Memo(footer, QStringLiteral("Total"), QStringLiteral("总计 [SUM(<d.\"amount\">)]"));

    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.PageCount(), 1);
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Dept")),
              (QStringList{QStringLiteral("部门 A"), QStringLiteral("部门 B"), QStringLiteral("部门 C")}));
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Row")),
              (QStringList{QStringLiteral("1/1 a1"), QStringLiteral("2/2 a2"), QStringLiteral("1/3 b1"),
                           QStringLiteral("1/4 c1"), QStringLiteral("2/5 c2"), QStringLiteral("3/6 c3")}));
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("GroupTotal")),
              (QStringList{QStringLiteral("A 合计 30 共2行"), QStringLiteral("B 合计 5 共1行"),
                           QStringLiteral("C 合计 6 共3行")}));
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Total")), QStringList{QStringLiteral("总计 41")});
}

TEST(Groups, NestedGroupsCloseInnermostFirst) {
    Sales s;
    ReportBuilder& b = s.b;
    auto* region = b.Band<TfrxGroupHeader>(QStringLiteral("GH0"), 8);
    region->Condition = QStringLiteral("<d.\"region\">");
    auto* dept = b.Band<TfrxGroupHeader>(QStringLiteral("GH1"), 8);
    dept->Condition = QStringLiteral("<d.\"dept\">");
    b.Master(QStringLiteral("M"), s.d, 6);
    auto* deptFooter = b.Band<TfrxGroupFooter>(QStringLiteral("GF1"), 6);
    b.Memo(deptFooter, QStringLiteral("DeptSum"), QStringLiteral("[<d.\"dept\">]=[SUM(<d.\"amount\">, M)]"));
    auto* regionFooter = b.Band<TfrxGroupFooter>(QStringLiteral("GF0"), 6);
    b.Memo(regionFooter, QStringLiteral("RegionSum"), QStringLiteral("[<d.\"region\">]=[SUM(<d.\"amount\">, M)]"));

    ASSERT_TRUE(b.Prepare());
    EXPECT_EQ(b.BandsOn(0).join(u' '), QStringLiteral("GH0 GH1 M M GF1 GH1 M GF1 GF0 GH0 GH1 M M M GF1 GF0"));
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("DeptSum")),
              (QStringList{QStringLiteral("A=30"), QStringLiteral("B=5"), QStringLiteral("C=6")}));
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("RegionSum")), (QStringList{QStringLiteral("东区=35"), QStringLiteral("西区=6")}));
}

TEST(Groups, AGroupThatStartsANewPageKeepsItsFooterWithItsRows) {
    Sales s;
    ReportBuilder& b = s.b;
    b.Band<TfrxPageHeader>(QStringLiteral("PageHeader1"), 10);
    auto* group = b.Band<TfrxGroupHeader>(QStringLiteral("GroupHeader1"), 8);
    group->Condition = QStringLiteral("<d.\"dept\">");
    group->StartNewPage = true;
    b.Master(QStringLiteral("MasterData1"), s.d, 6);
    b.Band<TfrxGroupFooter>(QStringLiteral("GroupFooter1"), 6);

    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.PageCount(), 3);
    EXPECT_EQ(b.BandsOn(0).join(u' '), QStringLiteral("PageHeader1 GroupHeader1 MasterData1 MasterData1 GroupFooter1"));
    EXPECT_EQ(b.BandsOn(1).join(u' '), QStringLiteral("PageHeader1 GroupHeader1 MasterData1 GroupFooter1"));
    EXPECT_EQ(b.BandsOn(2).join(u' '),
              QStringLiteral("PageHeader1 GroupHeader1 MasterData1 MasterData1 MasterData1 GroupFooter1"));
}

TEST(Groups, HeadersMarkedForItReprintOnEveryNewPage) {
    ReportBuilder b;
    std::vector<Row> rows;
    for (int i = 1; i <= 40; ++i) rows.push_back({QStringLiteral("G"), QStringLiteral("r%1").arg(i)});
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("g"), QStringLiteral("name")}, rows);
    auto* header = b.Band<TfrxHeader>(QStringLiteral("Header1"), 10);
    header->ReprintOnNewPage = true;
    auto* group = b.Band<TfrxGroupHeader>(QStringLiteral("GroupHeader1"), 10);
    group->Condition = QStringLiteral("<d.\"g\">");
    group->ReprintOnNewPage = true;
    b.Master(QStringLiteral("MasterData1"), d, 10);

    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.PageCount(), 2);
    // 10 + 20 of headers, then rows while 30 + 10k + 10 <= 287.
    EXPECT_EQ(b.Outputs(0, QStringLiteral("MasterData1")).size(), 25u);
    const QStringList second = b.BandsOn(1);
    ASSERT_GE(second.size(), 3);
    EXPECT_EQ(second.mid(0, 3), (QStringList{QStringLiteral("Header1"), QStringLiteral("GroupHeader1"), QStringLiteral("MasterData1")}));
    EXPECT_EQ(second.count(QStringLiteral("MasterData1")), 15);
}
