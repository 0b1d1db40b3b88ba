// ParentFont: a memo that names no font writes in the font of its band or
// page, and saving leaves it naming none.
#include "report/engine/TfrxMemoView.h"
#include "report/engine/prepare/TfrxPreviewPages.h"
#include "tests/report/template/Fr3Support.h"
#include "tools/templatecheck/XmlCompare.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

// The page writes in 楷体 16 px (12 pt); the title band keeps it; the data
// band has 黑体 of its own; one memo has Arial of its own.
const QByteArray kTemplate =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<TfrxReport Version=\"6.9.3\">\n"
    "  <TfrxReportPage Name=\"Page1\" Font.Charset=\"134\" Font.Color=\"0\" Font.Height=\"-16\" Font.Name=\"楷体\""
    " Font.Style=\"0\" PaperWidth=\"210\" PaperHeight=\"297\" LeftMargin=\"10\" TopMargin=\"10\">\n"
    "    <TfrxReportTitle Name=\"ReportTitle1\" Height=\"30\" Top=\"20\" Width=\"718\">\n"
    "      <TfrxMemoView Name=\"PageFontMemo\" Width=\"300\" Height=\"20\" Text=\"标题\"/>\n"
    "    </TfrxReportTitle>\n"
    "    <TfrxPageFooter Name=\"PageFooter1\" Height=\"30\" Top=\"200\" Width=\"718\" Font.Charset=\"134\""
    " Font.Color=\"255\" Font.Height=\"-13\" Font.Name=\"黑体\" Font.Style=\"1\" ParentFont=\"False\">\n"
    "      <TfrxMemoView Name=\"BandFontMemo\" Width=\"300\" Height=\"20\" Text=\"页脚\"/>\n"
    "      <TfrxMemoView Name=\"OwnFontMemo\" Left=\"320\" Width=\"300\" Height=\"20\" Font.Charset=\"1\""
    " Font.Color=\"0\" Font.Height=\"-11\" Font.Name=\"Arial\" Font.Style=\"2\" ParentFont=\"False\" Text=\"own\"/>\n"
    "    </TfrxPageFooter>\n"
    "  </TfrxReportPage>\n"
    "</TfrxReport>\n";

QXmlStreamAttributes attributesOf(const QByteArray& xml, const QString& name) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.attributes().value(QLatin1String("Name")) == name)
            return reader.attributes();
    return {};
}

const engine::PreparedObject* preparedOf(TfrxReport& report, const QString& name) {
    for (const engine::PreparedObject& o : report.PreviewPages().Page(0).Objects)
        if (o.Name == name) return &o;
    return nullptr;
}

struct FontCase {
    const char* memo;
    const char* family;
    double points;
    bool bold;
    bool italic;
    QColor color;
};

void PrintTo(const FontCase& c, std::ostream* os) { *os << c.memo; }

class Fr3ParentFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(Fr3ParentFont, PreparedTextsWriteInTheFontTheyTake) {
    TfrxReport report(nullptr);
    LoadFr3(report, kTemplate);
    ASSERT_TRUE(report.PrepareReport());
    const engine::PreparedObject* o = preparedOf(report, QString::fromUtf8(GetParam().memo));
    ASSERT_NE(o, nullptr);
    const TfrxFont& font = o->Style->Font;
    EXPECT_EQ(font.Name, QString::fromUtf8(GetParam().family));
    EXPECT_DOUBLE_EQ(font.Size, GetParam().points);
    EXPECT_EQ(font.Style.testFlag(frx::fsBold), GetParam().bold);
    EXPECT_EQ(font.Style.testFlag(frx::fsItalic), GetParam().italic);
    EXPECT_EQ(font.Color, GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(Memos, Fr3ParentFont,
                         ::testing::Values(FontCase{"PageFontMemo", "楷体", 12, false, false, QColor(0, 0, 0)},
                                           FontCase{"BandFontMemo", "黑体", 9.75, true, false, QColor(255, 0, 0)},
                                           FontCase{"OwnFontMemo", "Arial", 8.25, false, true, QColor(0, 0, 0)}));

TEST(Fr3ParentFontSave, AnUnchangedTemplateStaysAsItWas) {
    TfrxReport report(nullptr);
    LoadFr3(report, kTemplate);
    const QString difference = templatecheck::FirstDifference(kTemplate, SaveFr3(report));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

TEST(Fr3ParentFontSave, AFontChangedInTheDesignerBecomesTheMemosOwn) {
    TfrxReport report(nullptr);
    LoadFr3(report, kTemplate);
    auto* memo = ObjectOf<TfrxMemoView>(report, QStringLiteral("BandFontMemo"));
    ASSERT_NE(memo, nullptr);
    memo->Font.Name = QStringLiteral("仿宋");

    const QByteArray saved = SaveFr3(report);
    TfrxReport again(nullptr);
    LoadFr3(again, saved);
    const auto* reloaded = ObjectOf<TfrxMemoView>(again, QStringLiteral("BandFontMemo"));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->Font.Name, QStringLiteral("仿宋"));
    EXPECT_TRUE(reloaded->Font.Style.testFlag(frx::fsBold)); // the rest as it was taken
    const QXmlStreamAttributes changed = attributesOf(saved, QStringLiteral("BandFontMemo"));
    EXPECT_EQ(changed.value(QLatin1String("ParentFont")), QLatin1String("False"));
    EXPECT_EQ(changed.value(QLatin1String("Font.Name")), QStringLiteral("仿宋"));
    // The page's memo still names no font.
    for (const QXmlStreamAttribute& a : attributesOf(saved, QStringLiteral("PageFontMemo")))
        EXPECT_FALSE(a.name().startsWith(QLatin1String("Font"))) << a.name().toString().toStdString();
}

} // namespace
} // namespace jx::test
