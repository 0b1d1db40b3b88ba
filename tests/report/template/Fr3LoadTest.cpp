// Templates of the engine's XML format load: objects by class, measures in
// screen units and millimetres, fonts, colours, frames, texts under their
// older names, legacy code pages, inherited templates; what the engine does
// not use is kept; only what is no such template is refused.
#include "platform/log/Logger.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxLineView.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/template/TemplateReader.h"
#include "tests/report/template/Fr3Support.h"
#include "tests/support/LogFileEntries.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

constexpr double kTolerance = 1e-3; // mm

TEST(Fr3Load, ATypicalTemplateLoadsWithItsObjectsMeasuresAndLooks) {
    TfrxReport report(nullptr);
    LoadFr3(report, Fr3Bytes(QStringLiteral("invoice.fr3")));

    auto* page = ObjectOf<TfrxReportPage>(report, QStringLiteral("Page1"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->PaperSize(), 11); // A5, turned
    EXPECT_EQ(page->Orientation(), frx::poLandscape);
    EXPECT_DOUBLE_EQ(page->PaperWidth, 210);
    EXPECT_DOUBLE_EQ(page->PaperHeight, 148);
    EXPECT_DOUBLE_EQ(page->LeftMargin, 10);

    // Screen units (96 per inch, some written with a decimal comma) become mm.
    auto* master = ObjectOf<TfrxMasterData>(report, QStringLiteral("MasterData1"));
    ASSERT_NE(master, nullptr);
    EXPECT_NEAR(master->Top(), 25, kTolerance);
    EXPECT_NEAR(master->Height(), 5, kTolerance);
    EXPECT_NEAR(master->Width(), 190, kTolerance);
    EXPECT_EQ(master->DataSetName(), QStringLiteral("orders"));

    auto* title = ObjectOf<TfrxMemoView>(report, QStringLiteral("TitleMemo"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), QStringLiteral("[Title]"));
    EXPECT_EQ(title->Font.Name, QStringLiteral("宋体"));
    EXPECT_DOUBLE_EQ(title->Font.Size, 15.75); // Font.Height -21 pixels
    EXPECT_EQ(title->Font.Style, frx::fsBold);
    EXPECT_EQ(title->Font.Color, QColor(Qt::black)); // clWindowText
    EXPECT_EQ(title->HAlign, frx::haCenter);
    EXPECT_EQ(title->OnBeforePrint, QStringLiteral("TitleMemoOnBeforePrint"));

    auto* code = ObjectOf<TfrxMemoView>(report, QStringLiteral("CodeMemo"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->Text(), QStringLiteral("[orders.\"编码\"]")); // Memo.UTF8W, &#34;
    EXPECT_EQ(code->DataField, QStringLiteral("编码"));
    EXPECT_EQ(code->Frame.Typ, frx::ftLeft | frx::ftRight | frx::ftTop | frx::ftBottom);
    EXPECT_DOUBLE_EQ(code->Frame.Width, 0.375); // 0.5 pixels
    EXPECT_EQ(code->Frame.Color, QColor(0x80, 0x80, 0x80));

    auto* amount = ObjectOf<TfrxMemoView>(report, QStringLiteral("AmountMemo"));
    ASSERT_NE(amount, nullptr);
    EXPECT_NEAR(amount->Left(), 30, kTolerance);
    EXPECT_NEAR(amount->Width(), 40, kTolerance);
    EXPECT_EQ(amount->Font.Color, QColor(255, 0, 0)); // 255 is red: blue is the high byte
    EXPECT_EQ(amount->Font.Style, frx::fsBold | frx::fsItalic);
    EXPECT_EQ(amount->Frame.Typ, frx::ftLeft | frx::ftRight | frx::ftTop | frx::ftBottom); // "[ftLeft,...]"
    EXPECT_EQ(amount->Color, QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(amount->DisplayFormat.Kind, frx::fkNumeric);
    EXPECT_EQ(amount->DisplayFormat.FormatStr, QStringLiteral("%2.2f"));
    EXPECT_EQ(amount->VAlign, frx::vaCenter);

    auto* line = ObjectOf<TfrxLineView>(report, QStringLiteral("Line1"));
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(line->Frame.Width, 1.5);

    EXPECT_EQ(report.ScriptLanguage, QStringLiteral("PascalScript"));
    EXPECT_TRUE(report.ScriptText.startsWith(QStringLiteral("procedure TitleMemoOnBeforePrint(Sender: TfrxComponent);\r\nbegin")));
    // Variables keep their categories (names starting with a blank).
    ASSERT_EQ(report.Variables().Count(), 2);
    EXPECT_EQ(report.Variables().Items(0).Name, QStringLiteral(" 单据"));
    EXPECT_EQ(report.Variables().Value(QStringLiteral("Title")), QStringLiteral("'销售单'"));
}

TEST(Fr3Load, WhatTheEngineDoesNotUseIsKeptAndNamedOnce) {
    TfrxReport report(nullptr);
    const engine::TemplateNotes notes = engine::ReadTemplate(report, Fr3Bytes(QStringLiteral("invoice.fr3")));
    EXPECT_EQ(notes.unknownClasses,
              (QStringList{QStringLiteral("TfrxADOQuery"), QStringLiteral("TfrxRichView")}));
    // Known parts of the format (Font.Charset, ParentFont, PrintOptions ...) are no news.
    EXPECT_TRUE(notes.unknownAttributes.isEmpty()) << notes.unknownAttributes.join(QLatin1Char(' ')).toStdString();

    // The rich text view stays on its band, after the memos it followed, with its attributes.
    auto* master = ObjectOf<TfrxMasterData>(report, QStringLiteral("MasterData1"));
    ASSERT_NE(master, nullptr);
    ASSERT_EQ(master->Kept.elements.size(), 1);
    EXPECT_EQ(master->Kept.elements[0].before, 2);
    EXPECT_EQ(master->Kept.elements[0].element.name, QStringLiteral("TfrxRichView"));
    const auto& attributes = master->Kept.elements[0].element.attributes;
    ASSERT_GE(attributes.size(), 7);
    EXPECT_EQ(attributes[6], (std::pair<QString, QString>(QStringLiteral("DataField"), QStringLiteral("备注"))));
    // The dialog page is the engine's own now, with its button.
    TfrxComponent* button = report.FindObject(QStringLiteral("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->metaObject()->className(), "TfrxButtonControl");
    EXPECT_STREQ(button->Parent()->metaObject()->className(), "TfrxDialogPage");
}

TEST(Fr3Load, EachUnknownClassAndAttributeIsLoggedOncePerLoadAsAWarning) {
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("template.log"));
    jx::log::Logger::instance().flush();
    jx::log::Logger::instance().addFileWriter({logPath, true, false, 0});
    const QByteArray bytes =
        "<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxMasterData Name=\"M\" Glow=\"1\">"
        "<TfrxGaugeView Name=\"G1\"/><TfrxGaugeView Name=\"G2\"/></TfrxMasterData>"
        "<TfrxMasterData Name=\"N\" Glow=\"2\"/></TfrxReportPage></TfrxReport>";
    for (int load = 0; load < 2; ++load) {
        TfrxReport report(nullptr);
        LoadFr3(report, bytes);
    }
    jx::log::Logger::instance().flush();
    int classLines = 0, attributeLines = 0;
    for (const LogEntry& e : ReadLogEntries(logPath)) {
        if (e.text.contains(QStringLiteral("TfrxGaugeView"))) {
            EXPECT_EQ(e.level, QStringLiteral("Warning"));
            ++classLines;
        }
        if (e.text.contains(QStringLiteral("Glow"))) {
            EXPECT_EQ(e.level, QStringLiteral("Warning"));
            ++attributeLines;
        }
    }
    EXPECT_EQ(classLines, 2);
    EXPECT_EQ(attributeLines, 2);
}

TEST(Fr3Load, UnknownAttributesAreKeptInOrderAndNamed) {
    TfrxReport report(nullptr);
    const engine::TemplateNotes notes = engine::ReadTemplate(
        report, QByteArray("<TfrxReport><TfrxReportPage Name=\"Page1\" Shade=\"7\" PaperWidth=\"100\" Shade2=\"x\"/>"
                           "</TfrxReport>"));
    EXPECT_EQ(notes.unknownAttributes,
              (QStringList{QStringLiteral("TfrxReportPage.Shade"), QStringLiteral("TfrxReportPage.Shade2")}));
    auto* page = ObjectOf<TfrxReportPage>(report, QStringLiteral("Page1"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Kept.attributes.size(), 4);
    EXPECT_EQ(page->Kept.attributes[1].name, QStringLiteral("Shade"));
    EXPECT_EQ(page->Kept.attributes[3].value, QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(page->PaperWidth, 100);
}

TEST(Fr3Load, TheTemplatesPrintOptionsAreTakenAndWrittenBack) {
    TfrxReport report(nullptr);
    const QByteArray text("<TfrxReport PrintOptions.Printer=\"财务室打印机\" PrintOptions.Copies=\"3\" "
                          "PrintOptions.Collate=\"False\" PrintOptions.PrintOnSheet=\"0\">"
                          "<TfrxReportPage Name=\"Page1\"/></TfrxReport>");
    LoadFr3(report, text);
    EXPECT_EQ(report.PrintOptions.Printer, QStringLiteral("财务室打印机"));
    EXPECT_EQ(report.PrintOptions.Copies, 3);
    EXPECT_FALSE(report.PrintOptions.Collate);
    const QByteArray saved = SaveFr3(report);
    EXPECT_TRUE(saved.contains("PrintOptions.Printer=\"财务室打印机\" PrintOptions.Copies=\"3\" PrintOptions.Collate=\"False\""))
        << saved.toStdString();

    // A template without them prints as a new report does.
    LoadFr3(report, "<TfrxReport><TfrxReportPage Name=\"Page1\"/></TfrxReport>");
    EXPECT_EQ(report.PrintOptions.Printer, TfrxPrintOptions::defaultPrinterName());
    EXPECT_EQ(report.PrintOptions.Copies, 1);
    EXPECT_TRUE(report.PrintOptions.Collate);
}

TEST(Fr3Load, ValuesTheEngineCannotTakeAreKeptInsteadOfFailing) {
    TfrxReport report(nullptr);
    LoadFr3(report, "<TfrxReport><TfrxReportPage Name=\"Page1\" Orientation=\"poSideways\" PaperWidth=\"1OO\"/></TfrxReport>");
    auto* page = ObjectOf<TfrxReportPage>(report, QStringLiteral("Page1"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Orientation(), frx::poPortrait);
    EXPECT_DOUBLE_EQ(page->PaperWidth, 210);
    EXPECT_TRUE(SaveFr3(report).contains("Orientation=\"poSideways\" PaperWidth=\"1OO\""));
}

TEST(Fr3Load, LegacyCodePageValuesReadAsTheMachineWroteThem) {
    TfrxReport report(nullptr);
    const engine::TemplateNotes notes = engine::ReadTemplate(report, Fr3Bytes(QStringLiteral("legacy.fr3")));
    EXPECT_EQ(notes.legacyValues, 3);
    auto* legacy = ObjectOf<TfrxMemoView>(report, QStringLiteral("LegacyMemo"));
    auto* modern = ObjectOf<TfrxMemoView>(report, QStringLiteral("ModernMemo"));
    ASSERT_NE(legacy, nullptr);
    ASSERT_NE(modern, nullptr);
    EXPECT_EQ(legacy->Text(), QStringLiteral("旧版本写的备注"));
    EXPECT_EQ(legacy->Font.Name, QStringLiteral("宋体"));
    EXPECT_EQ(modern->Text(), QStringLiteral("新版本写的备注"));
    // Saved, every value is UTF-8; the printer name too.
    const QByteArray saved = SaveFr3(report);
    EXPECT_TRUE(saved.contains(QStringLiteral("PrintOptions.Printer=\"财务打印机\"").toUtf8()));
    EXPECT_TRUE(saved.contains(QStringLiteral("Memo.Text=\"旧版本写的备注\"").toUtf8()));
}

TEST(Fr3Load, AnotherCodePageCanBeSet) {
    TfrxReport report(nullptr);
    report.TemplateCodePage = "BIG5";
    QByteArray bytes = "<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxMasterData Name=\"M\">"
                       "<TfrxMemoView Name=\"Memo1\" Text=\"\xA4\xA4\xA4\xE5\"/></TfrxMasterData></TfrxReportPage></TfrxReport>";
    LoadFr3(report, bytes);
    auto* memo = ObjectOf<TfrxMemoView>(report, QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Text(), QStringLiteral("中文"));
}

TEST(Fr3Load, AnInheritedTemplateStartsFromItsParentInTheSameFolder) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("child.fr3")));
    auto* company = ObjectOf<TfrxMemoView>(report, QStringLiteral("CompanyMemo"));
    auto* pageMemo = ObjectOf<TfrxMemoView>(report, QStringLiteral("PageMemo"));
    auto* childTitle = ObjectOf<TfrxMemoView>(report, QStringLiteral("ChildTitle"));
    ASSERT_NE(company, nullptr);
    ASSERT_NE(pageMemo, nullptr);
    ASSERT_NE(childTitle, nullptr);
    EXPECT_EQ(company->Text(), QStringLiteral("子公司"));   // changed by the child
    EXPECT_EQ(company->Font.Name, QStringLiteral("黑体"));  // from the parent
    EXPECT_EQ(pageMemo->Text(), QStringLiteral("第 [Page#] 页"));
    EXPECT_EQ(report.ScriptText, QStringLiteral("begin\r\nend."));
}

TEST(Fr3Load, AMissingParentIsAClearFailure) {
    TfrxReport report(nullptr);
    try {
        report.LoadFromFile(Fr3Path(QStringLiteral("refused/orphan.fr3")));
        FAIL() << "loaded without its parent";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("missing.fr3"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("第 2 行"))) << e.message().toStdString();
    }
    EXPECT_NE(ObjectOf<TfrxReportPage>(report, QStringLiteral("Page1")), nullptr); // an empty report again
}

TEST(Fr3Load, AParentNameCannotLeaveTheFolder) {
    QTemporaryDir dir;
    QFile child(dir.filePath(QStringLiteral("child.fr3")));
    ASSERT_TRUE(child.open(QIODevice::WriteOnly));
    child.write("<inherited ParentReport=\"..\\..\\Reports\\base.fr3\"/>");
    child.close();
    QFile::copy(Fr3Path(QStringLiteral("base.fr3")), dir.filePath(QStringLiteral("base.fr3")));
    TfrxReport report(nullptr);
    // A path of the Windows machine means base.fr3 beside the child, never a file elsewhere.
    report.LoadFromFile(child.fileName());
    EXPECT_NE(ObjectOf<TfrxMemoView>(report, QStringLiteral("CompanyMemo")), nullptr);
}

struct RefusedCase {
    const char* what;
    QByteArray bytes;
    const char* messagePart;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class Fr3Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Fr3Refused, OnlyWhatIsNoSuchTemplateIsRefusedNamingLineAndCause) {
    TfrxReport report(nullptr);
    try {
        LoadFr3(report, GetParam().bytes);
        FAIL() << "loaded " << GetParam().what;
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().messagePart))) << e.message().toStdString();
    }
    EXPECT_EQ(report.PagesCount(), 2); // "Data" and "Page1"
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fr3Refused,
    ::testing::Values(
        RefusedCase{"empty", "", "第 1 行"},
        RefusedCase{"not xml", "PK\x03\x04 zip", "不是有效的 XML"},
        RefusedCase{"cut off", "<TfrxReport>\n<TfrxReportPage Name=\"Page1\">", "第 2 行"},
        RefusedCase{"another document", "<?xml version=\"1.0\"?>\n<html><body/></html>", "根元素 html 不是报表模板"},
        RefusedCase{"nested too deep", "<TfrxReport>" + QByteArray("<a>").repeated(100000), "嵌套超过"},
        RefusedCase{"document type", "<!DOCTYPE TfrxReport [<!ENTITY a \"aaaa\">]>\n<TfrxReport ScriptText.Text=\"&a;\"/>",
                    "文档类型"}));

} // namespace
} // namespace jx::test
