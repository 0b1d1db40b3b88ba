// A memo's list of highlight conditions (the Highlights element): the first
// condition that holds gives the font, the fill or hides the memo.
#include "report/engine/prepare/TfrxPreviewPages.h"
#include "tests/report/template/Fr3Support.h"
#include "tools/templatecheck/XmlCompare.h"

#include <gtest/gtest.h>
#include <map>

namespace jx::test {
namespace {

const QByteArray kTemplate =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<TfrxReport Version=\"6.9.3\">\n"
    "  <TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\">\n"
    "    <TfrxMasterData Name=\"MasterData1\" Height=\"20\" Top=\"20\" Width=\"718\" DataSetName=\"rows\">\n"
    "      <TfrxMemoView Name=\"KindMemo\" Width=\"100\" Height=\"20\" Text=\"[rows.&#34;kind&#34;]\">\n"
    "        <Highlights>\n"
    "          <item ApplyFill=\"False\" Font.Color=\"255\" Font.Height=\"-16\" Font.Name=\"黑体\""
    " Condition=\"&#60;rows.&#34;kind&#34;&#62; = 'A'\"/>\n"
    "          <item Font.Color=\"16711680\" Condition=\"(&#60;rows.&#34;kind&#34;&#62; = 'A') or"
    " (&#60;rows.&#34;kind&#34;&#62; = 'B')\" FillType=\"ftBrush\" Fill.BackColor=\"65535\"/>\n"
    "          <item Condition=\"&#60;rows.&#34;kind&#34;&#62; = 'C'\" Visible=\"False\"/>\n"
    "        </Highlights>\n"
    "      </TfrxMemoView>\n"
    "    </TfrxMasterData>\n"
    "  </TfrxReportPage>\n"
    "</TfrxReport>\n";

TEST(Fr3Highlights, TheFirstConditionThatHoldsApplies) {
    TfrxReport report(nullptr);
    LoadFr3(report, kTemplate);
    TextData data(report, QStringLiteral("rows"), {QStringLiteral("kind")},
                  {{QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("C")}, {QStringLiteral("D")}});
    ASSERT_TRUE(report.PrepareReport());

    std::map<QString, const engine::PreparedObject*> byText;
    for (const engine::PreparedObject& o : report.PreviewPages().Page(0).Objects)
        if (o.Name == QLatin1String("KindMemo")) byText[o.Text] = &o;
    // C hid itself.
    ASSERT_EQ(byText.size(), 3u);
    ASSERT_TRUE(byText.count(QStringLiteral("A")) && byText.count(QStringLiteral("B")) && byText.count(QStringLiteral("D")));

    const auto& a = *byText[QStringLiteral("A")];
    EXPECT_EQ(a.Style->Font.Color, QColor(255, 0, 0));
    EXPECT_EQ(a.Style->Font.Name, QStringLiteral("黑体"));
    EXPECT_DOUBLE_EQ(a.Style->Font.Size, 12);
    EXPECT_FALSE(a.Fill.isValid()); // the second condition holds too, but comes later

    const auto& b = *byText[QStringLiteral("B")];
    EXPECT_EQ(b.Style->Font.Color, QColor(0, 0, 255));
    EXPECT_EQ(b.Style->Font.Name, QStringLiteral("宋体")); // the memo's own face
    EXPECT_EQ(b.Fill, QColor(255, 255, 0));

    const auto& d = *byText[QStringLiteral("D")];
    EXPECT_EQ(d.Style->Font.Color, QColor(0, 0, 0));
    EXPECT_FALSE(d.Fill.isValid());
}

TEST(Fr3Highlights, TheListIsWrittenBackAsItWas) {
    TfrxReport report(nullptr);
    LoadFr3(report, kTemplate);
    const QString difference = templatecheck::FirstDifference(kTemplate, SaveFr3(report));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
} // namespace jx::test
