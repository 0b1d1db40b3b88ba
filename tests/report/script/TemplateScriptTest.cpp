// A template of the engine's format whose script uses sets, case, with,
// try..except, arrays, Format, a data set walk and the engine showing a band:
// the prepared memos show what the script computed, and a real print to CUPS
// carries it. A second template keeps a list of its own (TStringList).
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxUserDataSet.h"
#include "report/engine/prepare/TfrxPreviewPages.h"
#include "report/engine/script/ScriptEngine.h"
#include "tests/support/PrintedOutput.h"

#include <QDateTime>
#include <QDir>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

class TemplateScript : public ::testing::Test {
protected:
    void SetUp() override {
        orders.setUserName(QStringLiteral("orders"));
        orders.Fields = {QStringLiteral("Qty"), QStringLiteral("Name")};
        orders.RangeEnd = frx::reCount;
        orders.RangeEndCount = 3;
        orders.OnGetValue = [this](const QString& field) -> QVariant {
            if (field == QLatin1String("Qty")) return (orders.RecNo() + 1) * 10;
            return QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}.value(orders.RecNo());
        };
        report.DataSets().Add(&orders);
        report.LoadFromFile(QDir(QStringLiteral(JX_SCRIPT_FIXTURES)).filePath(QStringLiteral("scripted.fr3")));
    }

    std::vector<const engine::PreparedObject*> objectsOf(const QString& view) {
        std::vector<const engine::PreparedObject*> found;
        const engine::TfrxPreviewPages& pages = report.PreviewPages();
        for (int p = 0; p < pages.Count(); ++p)
            for (const engine::PreparedObject& o : pages.Page(p).Objects)
                if (o.Name == view) found.push_back(&o);
        return found;
    }
    QStringList textsOf(const QString& view) {
        QStringList texts;
        for (const engine::PreparedObject* o : objectsOf(view)) texts << o->Text;
        return texts;
    }

    TfrxUserDataSet orders;
    TfrxReport report{nullptr};
};

TEST_F(TemplateScript, PreparedMemosShowWhatTheScriptComputed) {
    ASSERT_TRUE(report.PrepareReport());
    EXPECT_EQ(textsOf(QStringLiteral("QtyMemo")), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));
    EXPECT_EQ(textsOf(QStringLiteral("NoteMemo")),
              (QStringList{QStringLiteral("-10"), QStringLiteral("错误：Division by zero"), QStringLiteral("10")}));
    EXPECT_EQ(textsOf(QStringLiteral("SumMemo")), QStringList{QStringLiteral("合计 60，平均 20.00")});
    EXPECT_EQ(textsOf(QStringLiteral("DateMemo")), QStringList{QStringLiteral("2024-02-29")});
    EXPECT_EQ(textsOf(QStringLiteral("WalkMemo")), QStringList{QStringLiteral("甲乙丙")});
    // The summary shows a band of its own twice through the engine.
    EXPECT_EQ(textsOf(QStringLiteral("ExtraMemo")),
              (QStringList{QStringLiteral("额外 1，第 1 页，有余"), QStringLiteral("额外 2，第 1 页，有余")}));

    // Sets, case and with set each row's font and frame.
    const auto qty = objectsOf(QStringLiteral("QtyMemo"));
    ASSERT_EQ(qty.size(), 3u);
    const struct {
        bool bold;
        QColor color;
    } looks[] = {{false, QColor(255, 0, 0)}, {true, QColor(0, 0, 255)}, {true, QColor(0, 0, 0)}};
    for (size_t i = 0; i < qty.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(qty[i]->Style->Font.Style.testFlag(frx::fsBold), looks[i].bold);
        EXPECT_EQ(qty[i]->Style->Font.Color, looks[i].color);
        EXPECT_EQ(qty[i]->Frame.Typ, frx::TfrxFrameTypes(frx::ftLeft | frx::ftBottom));
    }
}

// A list the script makes in its main block collects each row's name
// (sorted, repeats ignored) and is freed in the summary; the rows set
// flags through sets and ask the report for an expression.
TEST_F(TemplateScript, AScriptMadeListAndTheDelphiUnitsFunctionsServeThePreparation) {
    report.LoadFromFile(QDir(QStringLiteral(JX_SCRIPT_FIXTURES)).filePath(QStringLiteral("lists.fr3")));
    ASSERT_TRUE(report.PrepareReport());
    EXPECT_EQ(textsOf(QStringLiteral("ListMemo")), QStringList{QStringLiteral("丙,甲,乙 (3)")});
    EXPECT_EQ(textsOf(QStringLiteral("TotalMemo")), QStringList{QStringLiteral("8.57")});
    EXPECT_EQ(textsOf(QStringLiteral("SpanMemo")), QStringList{QStringLiteral("60 2024-02-29")});
    EXPECT_EQ(textsOf(QStringLiteral("CalcMemo")), (QStringList{QStringLiteral("20"), QStringLiteral("40"), QStringLiteral("60")}));
    const auto qty = objectsOf(QStringLiteral("QtyMemo"));
    ASSERT_EQ(qty.size(), 3u);
    for (size_t i = 0; i < qty.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(qty[i]->Style->Font.Style.testFlag(frx::fsBold), i > 0);
        EXPECT_EQ(qty[i]->Frame.Typ, frx::TfrxFrameTypes(frx::ftLeft | frx::ftRight));
    }
    EXPECT_EQ(report.Script().objectCount(), 0u);
}

TEST_F(TemplateScript, APrintToCupsCarriesTheScriptsTexts) {
    if (!HaveDefaultPrinter()) GTEST_SKIP() << "no CUPS default printer";
    ASSERT_TRUE(report.PrepareReport());
    report.PrintOptions.ShowDialog = false;
    report.PrintTitle = UniqueTitle(QStringLiteral("script"));
    const QDateTime since = QDateTime::currentDateTime();
    report.Print();
    const QString pdf = WaitForPrintedPdf(report.PrintTitle, since);
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = PdfText(pdf);
    // (Some CJK glyphs of the mapped 宋体 come out of pdftotext unmapped; these texts read back whole.)
    for (const char* expected : {"Division by zero", "20.00", "2024-02-29", "甲乙丙", "额外 2，第 1 页，有余"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    if (!::testing::Test::HasFailure()) RemovePrintedPdfs(report.PrintTitle);
}

} // namespace
} // namespace jx::test
