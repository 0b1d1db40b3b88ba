// Cross tables of templates in the engine's format, fed by a data set:
// prepared over two pages with its headers repeated, totals and a cell in
// Chinese money text, and read back from the exported PDF; a roster whose
// equal neighbouring cells are joined.
#include "report/engine/crosstab/TfrxCrossView.h"
#include "report/engine/output/PdfExport.h"
#include "tests/report/crosstab/CrossFixture.h"
#include "tests/report/template/Fr3Support.h"
#include "tests/support/PrintedOutput.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace jx::test {
namespace {

constexpr int kRegions = 60;
const QString kCross = QStringLiteral("DBCross1");

QString region(int i) { return QStringLiteral("地区%1").arg(i, 2, 10, QLatin1Char('0')); }
QString month(int m) { return QStringLiteral("%1月").arg(m); }

// 60 regions by 3 months, one month of one region missing; the amounts add
// up to 1234.5.
struct Sales {
    std::vector<QStringList> rows;
    std::map<int, double> byRegion;
    std::map<int, double> byMonth;
    double total = 0;
    Sales() {
        for (int i = 1; i <= kRegions; ++i)
            // Months come in reverse: the table orders them.
            for (int m = 3; m >= 1; --m) {
                if (i == 2 && m == 2) continue;
                double amount = 3.8 + 0.1 * i;
                if (i == 1 && m == 1) amount += 5.5;
                rows.push_back({region(i), month(m), QString::number(amount, 'f', 2)});
                byRegion[i] += amount;
                byMonth[m] += amount;
                total += amount;
            }
    }
};

class Fr3CrossTable : public ::testing::Test {
protected:
    void SetUp() override {
        report.LoadFromFile(Fr3Path(QStringLiteral("sales-cross.fr3")));
        data = std::make_unique<TextData>(report, QStringLiteral("sales"),
                                          QStringList{QStringLiteral("地区"), QStringLiteral("月份"), QStringLiteral("金额")},
                                          sales.rows);
        ASSERT_TRUE(report.PrepareReport());
    }
    const engine::PreparedPage& page(int i) { return report.PreviewPages().Page(i); }

    Sales sales;
    TfrxReport report{nullptr};
    std::unique_ptr<TextData> data;
};

TEST_F(Fr3CrossTable, RowsRunDownTwoPagesWithTheHeadersRepeated) {
    ASSERT_EQ(report.PreviewPages().Count(), 2);
    int regionsSeen = 0;
    for (int p = 0; p < 2; ++p) {
        const Cells cells = CellsOf(page(p), kCross);
        // Corner, column headers and the total's caption on both pages.
        for (const QString& text : {QStringLiteral("地区"), QStringLiteral("月份"), month(1), month(2), month(3), QStringLiteral("合计")})
            EXPECT_NE(CellWithText(cells, text), nullptr) << "page " << p + 1 << ": " << text.toStdString();
        // Months in ascending order from left to right.
        EXPECT_LT(CellWithText(cells, month(1))->Rect.left(), CellWithText(cells, month(2))->Rect.left());
        EXPECT_LT(CellWithText(cells, month(3))->Rect.left(), CellWithText(cells, QStringLiteral("合计"))->Rect.left());
        for (int i = 1; i <= kRegions; ++i)
            if (CellWithText(cells, region(i))) ++regionsSeen;
    }
    EXPECT_EQ(regionsSeen, kRegions);
    // The table starts where the view stands on its band (title band at the
    // top margin, the view 8 mm down) and goes on at the next page's top.
    const Cells first = CellsOf(page(0), kCross);
    EXPECT_NEAR(CellWithText(first, QStringLiteral("月份"))->Rect.top(), 10 + 30.23624 * 25.4 / 96, 1e-3);
    EXPECT_NEAR(CellWithText(CellsOf(page(1), kCross), QStringLiteral("月份"))->Rect.top(), 10, 1e-3);
    EXPECT_NE(CellWithText(first, region(1)), nullptr);
    EXPECT_EQ(CellWithText(first, region(kRegions)), nullptr);
    EXPECT_NE(CellWithText(CellsOf(page(1), kCross), region(kRegions)), nullptr);
    // Nothing is printed below the bottom margin.
    for (int p = 0; p < 2; ++p)
        for (const auto* c : CellsOf(page(p), kCross)) EXPECT_LE(c->Rect.bottom(), 287 + 1e-6);
}

TEST_F(Fr3CrossTable, CellsAndTotalsSumTheirRecordsInTheirDisplayFormats) {
    const Cells first = CellsOf(page(0), kCross);
    const auto* row1 = CellWithText(first, region(1));
    const auto* row2 = CellWithText(first, region(2));
    ASSERT_TRUE(row1 && row2);
    // A region's three months and their total ("%2.2n").
    EXPECT_EQ(CellAt(first, row1, CellWithText(first, month(1)))->Text, QStringLiteral("9.40"));
    EXPECT_EQ(CellAt(first, row2, CellWithText(first, month(3)))->Text, QStringLiteral("4.00"));
    // The template's print event marks the cell without records.
    EXPECT_EQ(CellAt(first, row2, CellWithText(first, month(2)))->Text, QStringLiteral("-"));
    EXPECT_EQ(CellAt(first, row2, CellWithText(first, QStringLiteral("合计")))->Text, QStringLiteral("8.00"));
    EXPECT_EQ(CellAt(first, row1, CellWithText(first, QStringLiteral("合计")))->Text,
              QString::number(sales.byRegion[1], 'f', 2));
    const auto* cell = CellAt(first, row1, CellWithText(first, month(2)));
    EXPECT_EQ(cell->Style->HAlign, frx::haRight);
    EXPECT_EQ(cell->Frame.Typ, frx::TfrxFrameTypes(frx::ftLeft | frx::ftRight | frx::ftTop | frx::ftBottom));

    // The grand total row on the last page: each month's total, and the
    // grand total in Chinese money text.
    const Cells last = CellsOf(page(1), kCross);
    const auto* totals = CellWithText(last, QStringLiteral("总计"));
    ASSERT_NE(totals, nullptr);
    for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(CellAt(last, totals, CellWithText(last, month(m)))->Text,
                  QLocale(QLocale::English).toString(sales.byMonth[m], 'f', 2));
    const auto* grand = CellAt(last, totals, CellWithText(last, QStringLiteral("合计")));
    ASSERT_NE(grand, nullptr);
    EXPECT_NEAR(sales.total, 1234.5, 1e-9);
    EXPECT_EQ(grand->Text, QStringLiteral("壹仟贰佰叁拾肆元伍角"));
    EXPECT_TRUE(grand->Style->Font.Style.testFlag(frx::fsBold));
    // The grand total row is the table's last.
    for (const auto* c : last) EXPECT_LE(c->Rect.top(), totals->Rect.top() + 1e-6);
}

TEST_F(Fr3CrossTable, TheExportedPdfCarriesTheTablesTexts) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cross.pdf"));
    engine::ExportToPdf(report.PreviewPages(), file);
    EXPECT_EQ(PdfPageCount(file), 2);
    const QString text = PdfText(file);
    for (const QString& expected : {QStringLiteral("各地区月度销售"), region(1), region(kRegions), QStringLiteral("总计"),
                                    QStringLiteral("壹仟贰佰叁拾肆元伍角"), QStringLiteral("月份")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " missing in:\n" << text.toStdString();
}

TEST_F(Fr3CrossTable, APrintToCupsCarriesTheTableOverItsPages) {
    if (!HaveDefaultPrinter()) GTEST_SKIP() << "no CUPS default printer";
    report.PrintOptions.ShowDialog = false;
    report.PrintTitle = UniqueTitle(QStringLiteral("cross"));
    const QDateTime since = QDateTime::currentDateTime();
    report.Print();
    const QString pdf = WaitForPrintedPdf(report.PrintTitle, since);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(PdfPageCount(pdf), 2);
    const QString text = PdfText(pdf);
    for (const QString& expected : {region(1), region(kRegions), QStringLiteral("壹仟贰佰叁拾肆元伍角"), QStringLiteral("合计")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    if (!::testing::Test::HasFailure()) RemovePrintedPdfs(report.PrintTitle);
}

// A duty roster: each person's shift by day, equal shifts on neighbouring
// days joined, every day 15 mm wide by the template's size event, no outer
// frame.
TEST(Fr3DutyRoster, EqualShiftsOnNeighbouringDaysPrintAsOneCell) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("duty-cross.fr3")));
    auto* cross = qobject_cast<TfrxDBCrossView*>(report.FindObject(kCross));
    ASSERT_NE(cross, nullptr);
    EXPECT_TRUE(cross->JoinEqualCells);
    EXPECT_TRUE(cross->KeepTogether);
    EXPECT_FALSE(cross->Border);
    EXPECT_EQ(cross->AddWidth, 4);
    EXPECT_EQ(cross->OnCalcWidth, QStringLiteral("DBCross1OnCalcWidth"));
    const QString early = QStringLiteral("早"), late = QStringLiteral("晚"), off = QStringLiteral("休");
    std::vector<QStringList> rows;
    const std::vector<std::pair<QString, QStringList>> shifts = {{QStringLiteral("张三"), {early, early, late}},
                                                                 {QStringLiteral("李四"), {early, early, early}},
                                                                 {QStringLiteral("王五"), {off, late, late}}};
    for (const auto& [person, days] : shifts)
        for (int d = 0; d < days.size(); ++d) rows.push_back({person, QStringLiteral("12-0%1").arg(d + 1), days[d]});
    TextData data(report, QStringLiteral("duty"), {QStringLiteral("人员"), QStringLiteral("日期"), QStringLiteral("班次")}, rows);
    ASSERT_TRUE(report.PrepareReport());
    ASSERT_EQ(report.PreviewPages().Count(), 1);
    const engine::PreparedPage& page = report.PreviewPages().Page(0);
    const Cells cells = CellsOf(page, kCross);
    const auto widthsOf = [&](const QString& text) {
        std::vector<double> widths;
        for (const auto* c : cells)
            if (c->Text == text) widths.push_back(std::round(c->Rect.width() * 1000) / 1000);
        return widths;
    };
    EXPECT_EQ(widthsOf(early), (std::vector<double>{30, 45}));
    EXPECT_EQ(widthsOf(late), (std::vector<double>{15, 30}));
    EXPECT_EQ(widthsOf(off), std::vector<double>{15});
    // People in the order they came, days in order.
    EXPECT_LT(CellWithText(cells, QStringLiteral("张三"))->Rect.top(), CellWithText(cells, QStringLiteral("王五"))->Rect.top());
    EXPECT_LT(CellWithText(cells, QStringLiteral("12-01"))->Rect.left(), CellWithText(cells, QStringLiteral("12-03"))->Rect.left());
    // No outer frame.
    for (const engine::PreparedObject& o : page.Objects) EXPECT_NE(o.Kind, engine::PreparedKind::Shape);
}

} // namespace
} // namespace jx::test
