// A template that cannot be read fails with a message that says why and
// where, and leaves an empty report: a data page "Data" and a report page
// "Page1", no script, no variables.
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxReportPage.h"
#include "tests/report/engine/EngineTestSupport.h"
#include "tests/report/engine/SampleReport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

struct DamagedCase {
    const char* what;
    QByteArray bytes;
    const char* messagePart;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.what; }

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TfrxReport>\n";

class DamagedTemplate : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedTemplate, FailsClearlyAndLeavesAnEmptyReport) {
    const DamagedCase& c = GetParam();
    TfrxReport report(nullptr);
    buildSampleReport(report);
    try {
        loadBytes(report, c.bytes);
        FAIL() << "loaded: " << c.what;
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.messagePart))) << e.message().toStdString();
    }
    EXPECT_EQ(treeOf(report), QStringLiteral("TfrxDataPage:Data TfrxReportPage:Page1"));
    EXPECT_NE(report.DataPage(), nullptr);
    EXPECT_TRUE(report.ScriptText.isEmpty());
    EXPECT_EQ(report.Variables().Count(), 0);
    EXPECT_FALSE(report.EngineOptions.DoublePass);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTemplate,
    ::testing::Values(
        DamagedCase{"empty", "", "报表模板"},
        DamagedCase{"not xml", "PK\x03\x04 zip bytes", "不是有效的 XML"},
        DamagedCase{"cut off", kHead + "<TfrxReportPage Name=\"Page1\">", "不是有效的 XML"},
        DamagedCase{"mismatched tags", kHead + "<TfrxReportPage></TfrxDataPage></TfrxReport>", "不是有效的 XML"},
        DamagedCase{"wrong root", "<Report/>", "根元素 Report 不是报表"},
        DamagedCase{"second root", kHead + "</TfrxReport><TfrxReport/>", "不是有效的 XML"}));

// What a Windows machine may have written, or what only its engine knows,
// loads: kept as it stands and written back, never a reason to refuse.
struct ToleratedCase {
    const char* what;
    QByteArray bytes;
    const char* keptPart; // in the template saved again
};

void PrintTo(const ToleratedCase& c, std::ostream* os) { *os << c.what; }

class ToleratedTemplate : public ::testing::TestWithParam<ToleratedCase> {};

TEST_P(ToleratedTemplate, LoadsAndKeepsWhatItCannotUse) {
    const ToleratedCase& c = GetParam();
    TfrxReport report(nullptr);
    loadBytes(report, c.bytes);
    const QByteArray again = saved(report);
    EXPECT_TRUE(again.contains(c.keptPart)) << again.toStdString();
    TfrxReport second(nullptr);
    loadBytes(second, again);
    EXPECT_EQ(saved(second), again);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToleratedTemplate,
    ::testing::Values(
        ToleratedCase{"unknown class", kHead + "<TfrxReportPage Name=\"P\"><TfrxChartView Name=\"C\"/></TfrxReportPage></TfrxReport>",
                      "<TfrxChartView Name=\"C\"/>"},
        ToleratedCase{"unknown property", kHead + "<TfrxReportPage Name=\"P\" Colour=\"1\"/></TfrxReport>", "Colour=\"1\""},
        ToleratedCase{"bad number", kHead + "<TfrxReportPage Name=\"P\" PaperWidth=\"21O\"/></TfrxReport>", "PaperWidth=\"21O\""},
        ToleratedCase{"bad enum", kHead + "<TfrxReportPage Name=\"P\" Orientation=\"poSideways\"/></TfrxReport>",
                      "Orientation=\"poSideways\""},
        ToleratedCase{"bad boolean", kHead + "<TfrxReportPage Name=\"P\" EndlessHeight=\"yes\"/></TfrxReport>",
                      "EndlessHeight=\"yes\""},
        ToleratedCase{"bad picture data",
                      kHead + "<TfrxReportPage><TfrxMasterData><TfrxPictureView Picture.PropData=\"@@@\"/></TfrxMasterData>"
                              "</TfrxReportPage></TfrxReport>",
                      "Picture.PropData=\"@@@\""},
        ToleratedCase{"duplicate names", kHead + "<TfrxReportPage Name=\"P\"/><TfrxReportPage Name=\"p\"/></TfrxReport>",
                      "<TfrxReportPage Name=\"p\"/>"},
        ToleratedCase{"invalid name", kHead + "<TfrxReportPage Name=\"1 Page\"/></TfrxReport>", "Name=\"1 Page\""},
        ToleratedCase{"view outside a band", kHead + "<TfrxReportPage><TfrxMemoView Name=\"M\"/></TfrxReportPage></TfrxReport>",
                      "<TfrxMemoView Name=\"M\"/>"},
        ToleratedCase{"band in the report", kHead + "<TfrxMasterData Name=\"B\"/></TfrxReport>", "<TfrxMasterData Name=\"B\"/>"}));

TEST(DamagedTemplateFile, AMissingFileFailsWithItsNameAndLeavesAnEmptyReport) {
    QTemporaryDir dir;
    TfrxReport report(nullptr);
    buildSampleReport(report);
    const QString path = dir.filePath(QStringLiteral("无此文件.rpt"));
    try {
        report.LoadFromFile(path);
        FAIL();
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    EXPECT_EQ(treeOf(report), QStringLiteral("TfrxDataPage:Data TfrxReportPage:Page1"));
}

TEST(DamagedTemplateFile, TheMessageNamesTheLine) {
    TfrxReport report(nullptr);
    try {
        loadBytes(report, "<?xml version=\"1.0\"?>\n\n<Gauge>\n</Gauge>");
        FAIL();
    } catch (const jx::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("报表模板第 3 行有误：根元素 Gauge 不是报表模板"));
    }
}

TEST(DamagedTemplateFile, EntitiesOfTheDocumentCannotBlowItUp) {
    // A document type that expands one entity into millions of characters.
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE TfrxReport [\n<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">\n";
    char previous = 'a';
    for (char name = 'b'; name <= 'h'; ++name) {
        bomb += QByteArray("<!ENTITY ") + name + " \"";
        for (int i = 0; i < 20; ++i) bomb += QByteArray("&") + previous + ";";
        bomb += "\">\n";
        previous = name;
    }
    bomb += "]>\n<TfrxReport ScriptText=\"&h;\"/>\n";
    TfrxReport report(nullptr);
    EXPECT_THROW(loadBytes(report, bomb), jx::Exception);
    EXPECT_TRUE(report.ScriptText.isEmpty());
}

} // namespace
} // namespace jx::test
