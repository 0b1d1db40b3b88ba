// Cross tables through the template file: what a template holds comes back
// unchanged, and a table set up here is read back with its settings and
// the memos of its parts.
#include "report/engine/crosstab/TfrxCrossView.h"
#include "tests/report/template/Fr3Support.h"
#include "tools/templatecheck/TemplateCheck.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

using Attributes = QVector<std::pair<QString, QString>>;

// The attributes of the element of that name, in file order.
Attributes AttributesOf(const QByteArray& xml, const QString& name) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        if (reader.attributes().value(QLatin1String("Name")) != name) continue;
        Attributes result;
        for (const QXmlStreamAttribute& a : reader.attributes())
            result.push_back({a.qualifiedName().toString(), a.value().toString()});
        return result;
    }
    return {};
}

TEST(CrossTemplateFile, TheTablesSettingsAndTheMemosOfItsPartsAreReadAsStored) {
    TfrxReport report(nullptr);
    LoadFr3(report, Fr3Bytes(QStringLiteral("sales-cross.fr3")));
    auto* cross = ObjectOf<TfrxDBCrossView>(report, QStringLiteral("DBCross1"));
    ASSERT_NE(cross, nullptr);
    EXPECT_FALSE(cross->AutoSize);
    EXPECT_EQ(cross->RowFields, QStringList{QStringLiteral("地区")});
    EXPECT_EQ(cross->CellFields, QStringList{QStringLiteral("金额")});
    EXPECT_EQ(cross->DataSetName(), QStringLiteral("sales"));
    const engine::CrossMemos& memos = cross->PartMemos();
    ASSERT_GE(memos.Cells.size(), 4u);
    EXPECT_EQ(memos.Cells[3]->DisplayFormat.FormatStr, QStringLiteral("cn"));
    EXPECT_EQ(memos.Cells[3]->DisplayFormat.Kind, frx::fkNumeric);
    EXPECT_NEAR(memos.Cells[2]->Width(), 150 * 25.4 / 96, 1e-6);
    EXPECT_EQ(memos.RowTotals[0]->Text(), QStringLiteral("总计"));
    EXPECT_FALSE(memos.Corner[2]->Visible());
    EXPECT_EQ(memos.CellFunctions, std::vector<frxcross::TfrxCrossFunction>{frxcross::cfSum});
}

// The sales table, and a roster with its frame, joining, keeping, added
// room and size event set.
class CrossTemplateAttributes : public ::testing::TestWithParam<const char*> {};

TEST_P(CrossTemplateAttributes, LoadAndSaveKeepEveryAttributeOfTheTable) {
    const QByteArray original = Fr3Bytes(QString::fromUtf8(GetParam()));
    TfrxReport report(nullptr);
    LoadFr3(report, original);
    const Attributes before = AttributesOf(original, QStringLiteral("DBCross1"));
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(AttributesOf(SaveFr3(report), QStringLiteral("DBCross1")), before);
}

// The check program makes sample records with the fields the table reads.
TEST_P(CrossTemplateAttributes, TheCheckProgramFindsTheTemplateLoadedEqualAndPrintable) {
    templatecheck::CheckOptions options;
    options.rows = 4;
    const templatecheck::CheckResult r = templatecheck::CheckTemplate(Fr3Path(QString::fromUtf8(GetParam())), options);
    EXPECT_TRUE(r.loaded && r.roundTripEqual && r.error.isEmpty()) << templatecheck::ResultLine(r).toStdString();
    EXPECT_GE(r.pages, 1);
}

INSTANTIATE_TEST_SUITE_P(Templates, CrossTemplateAttributes, ::testing::Values("sales-cross.fr3", "duty-cross.fr3"),
                         [](const auto& info) { return std::string(info.param).substr(0, 4); });

TEST(CrossTemplateFile, ATableSetUpHereReadsBackWithItsSettingsAndMemos) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("sales-cross.fr3")));
    auto* band = ObjectOf<TfrxComponent>(report, QStringLiteral("ReportTitle1"));
    auto made = std::make_unique<TfrxCrossView>();
    made->SetParent(band);
    TfrxCrossView* cross = made.release();
    cross->SetName(QStringLiteral("Cross2"));
    cross->SetBounds(10, 40, 50, 20);
    cross->SetRowLevels(2);
    cross->SetCellLevels(2);
    cross->ShowTitle = false;
    cross->DownThenAcross = false;
    cross->PlainCells = true;
    cross->ClearBeforePrint = false;
    cross->MaxWidth = 150;
    cross->Border = false;
    cross->JoinEqualCells = true;
    cross->KeepTogether = true;
    cross->AddHeight = 2.5;
    cross->OnCalcHeight = QStringLiteral("Cross2OnCalcHeight");
    engine::CrossMemos& memos = cross->PartMemos();
    memos.Cells[1]->DisplayFormat.Kind = frx::fkNumeric;
    memos.Cells[1]->DisplayFormat.FormatStr = QStringLiteral("ccn");
    memos.Rows[1]->Font.Name = QStringLiteral("黑体");
    memos.Rows[1]->Color = QColor(255, 255, 0);
    memos.CellHeaders[1]->SetText(QStringLiteral("数量 & \"件\""));
    memos.CellFunctions[1] = frxcross::cfAvg;
    memos.RowSort[1] = frxcross::soDescending;
    cross->StoreMemos();

    TfrxReport again(nullptr);
    LoadFr3(again, SaveFr3(report));
    auto* read = ObjectOf<TfrxCrossView>(again, QStringLiteral("Cross2"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->RowLevels(), 2);
    EXPECT_EQ(read->CellLevels(), 2);
    EXPECT_FALSE(read->ShowTitle);
    EXPECT_FALSE(read->DownThenAcross);
    EXPECT_TRUE(read->PlainCells);
    EXPECT_FALSE(read->ClearBeforePrint);
    EXPECT_EQ(read->MaxWidth, 150);
    EXPECT_FALSE(read->Border);
    EXPECT_TRUE(read->JoinEqualCells);
    EXPECT_TRUE(read->KeepTogether);
    EXPECT_EQ(read->AddHeight, 2.5);
    EXPECT_EQ(read->OnCalcHeight, QStringLiteral("Cross2OnCalcHeight"));
    EXPECT_NEAR(read->Top(), 40, 1e-6);
    const engine::CrossMemos& back = read->PartMemos();
    ASSERT_EQ(back.Cells.size(), memos.Cells.size());
    EXPECT_EQ(back.Cells[1]->DisplayFormat.FormatStr, QStringLiteral("ccn"));
    EXPECT_EQ(back.Cells[1]->DisplayFormat.Kind, frx::fkNumeric);
    EXPECT_EQ(back.Rows[1]->Font.Name, QStringLiteral("黑体"));
    EXPECT_EQ(back.Rows[1]->Color, QColor(255, 255, 0));
    EXPECT_EQ(back.CellHeaders[1]->Text(), QStringLiteral("数量 & \"件\""));
    EXPECT_EQ(back.CellFunctions[1], frxcross::cfAvg);
    EXPECT_EQ(back.RowSort[1], frxcross::soDescending);
    EXPECT_EQ(back.RowTotals[0]->Text(), memos.RowTotals[0]->Text());
    // The document keeps the format's numbered items.
    EXPECT_TRUE(read->Memos().contains("<cellfunctions><item 1/><item 4/></cellfunctions>"));
}

} // namespace
} // namespace jx::test
