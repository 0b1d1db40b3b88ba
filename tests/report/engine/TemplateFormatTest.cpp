// The template file itself: one element per object, only what differs from
// a new object, in declaration order, in the units and spellings of the
// Windows engine's format, XML specials escaped.
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReportPage.h"
#include "tests/report/engine/EngineTestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <memory>

namespace jx::test {
namespace {

TEST(TemplateFormat, OnlyValuesThatDifferFromANewObjectAreWritten) {
    TfrxReport report(nullptr);
    report.NewReport();
    report.ScriptText = QStringLiteral("begin\r\nend.");
    report.Variables().SetValue(QStringLiteral("Title"), QStringLiteral("'a <b> & \"c\"'"));
    auto* page = qobject_cast<TfrxReportPage*>(report.FindObject(QStringLiteral("Page1")));
    ASSERT_NE(page, nullptr);
    auto* band = addChild<TfrxMasterData>(*page, QStringLiteral("MasterData1"));
    band->SetTop(20);
    band->SetHeight(6.5);
    band->SetDataSetName(QStringLiteral("Orders"));
    auto* memo = addChild<TfrxMemoView>(*band, QStringLiteral("Memo1"));
    memo->SetWidth(30);
    memo->SetText(QStringLiteral("[<Orders.\"Qty\">]"));
    memo->DisplayFormat.Kind = frx::fkNumeric;
    memo->Font.Style = frx::fsBold;
    // Values set to what they already are stay unwritten.
    memo->Font.Size = TfrxFont().Size;
    memo->SetVisible(true);
    addChild<TfrxMemoView>(*band, QStringLiteral("Memo2"));

    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<TfrxReport ScriptText.Text=\"begin&#13;&#10;end.\">\n"
        "  <Variables>\n"
        "    <item Name=\"Title\" Value=\"'a &lt;b&gt; &amp; &quot;c&quot;'\"/>\n"
        "  </Variables>\n"
        "  <TfrxDataPage Name=\"Data\"/>\n"
        "  <TfrxReportPage Name=\"Page1\">\n"
        "    <TfrxMasterData Name=\"MasterData1\" Top=\"75.59055118110236\" Height=\"24.566929133858267\""
        " DataSetName=\"Orders\">\n"
        "      <TfrxMemoView Name=\"Memo1\" Width=\"113.38582677165354\" Text=\"[&lt;Orders.&quot;Qty&quot;&gt;]\""
        " DisplayFormat.Kind=\"fkNumeric\" Font.Style=\"1\"/>\n"
        "      <TfrxMemoView Name=\"Memo2\"/>\n"
        "    </TfrxMasterData>\n"
        "  </TfrxReportPage>\n"
        "</TfrxReport>\n";
    EXPECT_EQ(saved(report).toStdString(), expected.toStdString());
}

TEST(TemplateFormat, AnEmptyReportIsTheReportElementAlone) {
    TfrxReport report(nullptr);
    EXPECT_EQ(saved(report).toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<TfrxReport/>\n");
}

TEST(TemplateFormat, PreviewOptionsOfTheRunningProgramAreNotPartOfTheTemplate) {
    TfrxReport report(nullptr);
    const QByteArray plain = saved(report);
    report.PreviewOptions.Zoom = 2;
    EXPECT_EQ(saved(report), plain);

    // ...and loading a template leaves them as the program set them, while
    // the print options are the template's own (its printer, copies).
    report.PrintOptions.Printer = QStringLiteral("PDF");
    loadBytes(report, plain);
    EXPECT_EQ(report.PreviewOptions.Zoom, 2);
    EXPECT_EQ(report.PrintOptions.Printer, TfrxPrintOptions::defaultPrinterName());
}

TEST(TemplateFormat, ObjectsOfUnregisteredClassesStayOutOfTheTemplate) {
    TfrxReport report(nullptr);
    report.NewReport();
    // A helper object a program hangs under a page is no template object.
    auto* helper = new TfrxComponent(report.FindObject(QStringLiteral("Page1")));
    helper->setObjectName(QStringLiteral("Helper"));
    EXPECT_FALSE(saved(report).contains("Helper"));
}

TEST(TemplateFormat, TextsThatXmlCannotCarryFailTheSaveAndWriteNothing) {
    TfrxReport report(nullptr);
    report.NewReport();
    auto* band = addChild<TfrxMasterData>(*report.FindObject(QStringLiteral("Page1")), QStringLiteral("MasterData1"));
    addChild<TfrxMemoView>(*band, QStringLiteral("Memo1"))->SetText(QStringLiteral("a\x01z"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    try {
        report.SaveToStream(buffer);
        FAIL() << "saved a text XML cannot hold";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Memo1"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Text"))) << e.message().toStdString();
    }
    EXPECT_TRUE(buffer.data().isEmpty());
}

} // namespace
} // namespace jx::test
