// Master and detail bands: details under each master record, found by the
// detail band's filter, with their own footers and totals; masters without
// details follow PrintIfDetailEmpty.
#include "tests/report/prepare/PrepareFixture.h"

using jx::test::ReportBuilder;

namespace {

struct Orders {
    ReportBuilder b;
    TfrxDBDataset* orders = nullptr;
    TfrxDBDataset* items = nullptr;
    TfrxDataBand* master = nullptr;
    TfrxDetailData* detail = nullptr;

    Orders() {
        orders = b.Data(QStringLiteral("orders"), {QStringLiteral("id"), QStringLiteral("no")},
                        {{1, QStringLiteral("XS001")}, {2, QStringLiteral("XS002")}, {3, QStringLiteral("XS003")}});
        items = b.Data(QStringLiteral("items"), {QStringLiteral("oid"), QStringLiteral("item"), QStringLiteral("qty")},
                       {{1, QStringLiteral("纸"), 2}, {2, QStringLiteral("笔"), 5}, {1, QStringLiteral("墨"), 3}});
        master = b.Master(QStringLiteral("Orders"), orders, 8);
        b.FieldMemo(master, QStringLiteral("No"), orders, QStringLiteral("no"));
        detail = b.Band<TfrxDetailData>(QStringLiteral("Items"), 6);
        detail->SetDataSet(items);
        detail->Filter = QStringLiteral("<items.\"oid\"> = <orders.\"id\">");
        b.Memo(detail, QStringLiteral("Item"), QStringLiteral("[Line]. [<items.\"item\">] x[<items.\"qty\">]"));
        auto* footer = b.Band<TfrxFooter>(QStringLiteral("ItemsFooter"), 6);
        b.Memo(footer, QStringLiteral("Qty"), QStringLiteral("[<orders.\"no\">] 数量 [SUM(<items.\"qty\">)]"));
        b.Band<TfrxFooter>(QStringLiteral("OrdersFooter"), 6);
    }
};

} // namespace

TEST(MasterDetail, DetailsPrintUnderTheirMasterRecord) {
    Orders o;
    ASSERT_TRUE(o.b.Prepare());
    EXPECT_EQ(o.b.BandsOn(0).join(u' '), QStringLiteral("Orders Items Items ItemsFooter Orders Items ItemsFooter OrdersFooter"));
    EXPECT_EQ(o.b.TextsOf(0, QStringLiteral("No")), (QStringList{QStringLiteral("XS001"), QStringLiteral("XS002")}));
    EXPECT_EQ(o.b.TextsOf(0, QStringLiteral("Item")),
              (QStringList{QStringLiteral("1. 纸 x2"), QStringLiteral("2. 墨 x3"), QStringLiteral("1. 笔 x5")}));
    EXPECT_EQ(o.b.TextsOf(0, QStringLiteral("Qty")),
              (QStringList{QStringLiteral("XS001 数量 5"), QStringLiteral("XS002 数量 5")}));
}

TEST(MasterDetail, AMasterWithoutDetailsPrintsWhenAskedTo) {
    Orders o;
    o.master->PrintIfDetailEmpty = true;
    ASSERT_TRUE(o.b.Prepare());
    EXPECT_EQ(o.b.BandsOn(0).join(u' '),
              QStringLiteral("Orders Items Items ItemsFooter Orders Items ItemsFooter Orders OrdersFooter"));
    EXPECT_EQ(o.b.TextsOf(0, QStringLiteral("No")).last(), QStringLiteral("XS003"));
}
