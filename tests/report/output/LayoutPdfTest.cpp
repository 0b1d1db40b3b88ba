// Layouts read back from an exported PDF: rows of a data band side by side
// in columns, a group kept on one page, page numbers of a system memo.
#include "tests/report/prepare/PrepareFixture.h"
#include "tests/support/PrintedOutput.h"

#include "report/engine/output/PdfExport.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using jx::test::ReportBuilder;
using jx::test::Row;

TEST(LayoutPdf, ColumnsKeptGroupsAndPageNumbersReachThePdf) {
    ReportBuilder b;
    std::vector<Row> rows;
    for (int g = 1; g <= 3; ++g)
        for (int k = 1; k <= 30; ++k) rows.push_back({QStringLiteral("G%1").arg(g), QStringLiteral("G%1R%2").arg(g).arg(k, 2, 10, QChar(u'0'))});
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("g"), QStringLiteral("name")}, rows);
    auto* group = b.Band<TfrxGroupHeader>(QStringLiteral("GroupHeader1"), 10);
    group->Condition = QStringLiteral("<d.\"g\">");
    group->KeepTogether = true;
    b.Memo(group, QStringLiteral("Group"), QStringLiteral("Group [<d.\"g\">]"), 0, 100);
    auto* master = b.Master(QStringLiteral("MasterData1"), d, 8);
    master->Columns = 3;
    master->ColumnWidth = 60;
    master->ColumnGap = 5;
    b.FieldMemo(master, QStringLiteral("Name"), d, QStringLiteral("name"), 0, 50);
    b.Band<TfrxGroupFooter>(QStringLiteral("GroupFooter1"), 8);
    auto* footer = b.Band<TfrxPageFooter>(QStringLiteral("PageFooter1"), 10);
    auto page = std::make_unique<TfrxSysMemoView>();
    page->SetParent(footer);
    TfrxSysMemoView* pageNo = page.release();
    pageNo->SetName(QStringLiteral("PageNo"));
    pageNo->SetBounds(0, 0, 80, 10);
    pageNo->SetText(QStringLiteral("Page [Page#] of [TotalPages#]"));
    b.Report.EngineOptions.DoublePass = true;
    ASSERT_TRUE(b.Prepare());
    // A group takes 10 + 10 x 8 + 8 = 98 mm: two fit on a page, the third
    // moves whole to the second.
    ASSERT_EQ(b.PageCount(), 2);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("layout.pdf"));
    jx::engine::ExportToPdf(b.Pages(), pdf);
    const QStringList pages = jx::test::PdfText(pdf, true).split(QChar(0x0C));
    ASSERT_GE(pages.size(), 2);
    static const QRegularExpression sideBySide(QStringLiteral("G1R01\\s+G1R02\\s+G1R03"));
    EXPECT_TRUE(sideBySide.match(pages[0]).hasMatch()) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Group G2")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Group G3")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Group G3")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("G3R30")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 1 of 2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 2 of 2")));
}
