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
        DamagedCase{"unknown class", kHead + "<TfrxReportPage Name=\"P\"><TfrxChartView Name=\"C\"/></TfrxReportPage></TfrxReport>",
                    "未知的报表对象类 TfrxChartView"},
        DamagedCase{"wrong root", "<Report/>", "根元素 Report 不是报表"},
        DamagedCase{"unknown property", kHead + "<TfrxReportPage Name=\"P\" Colour=\"1\"/></TfrxReport>", "没有属性 Colour"},
        DamagedCase{"bad number", kHead + "<TfrxReportPage Name=\"P\" PaperWidth=\"21O\"/></TfrxReport>", "PaperWidth"},
        DamagedCase{"bad enum", kHead + "<TfrxReportPage Name=\"P\" Orientation=\"poSideways\"/></TfrxReport>",
                    "Orientation"},
        DamagedCase{"bad boolean", kHead + "<TfrxReportPage Name=\"P\" EndlessHeight=\"yes\"/></TfrxReport>", "EndlessHeight"},
        DamagedCase{"bad picture data",
                    kHead + "<TfrxReportPage><TfrxMasterData><TfrxPictureView Picture=\"@@@\"/></TfrxMasterData>"
                            "</TfrxReportPage></TfrxReport>",
                    "Picture"},
        DamagedCase{"duplicate names", kHead + "<TfrxReportPage Name=\"P\"/><TfrxReportPage Name=\"p\"/></TfrxReport>",
                    "已有名为 p 的对象"},
        DamagedCase{"invalid name", kHead + "<TfrxReportPage Name=\"1 Page\"/></TfrxReport>", "1 Page"},
        DamagedCase{"view outside a band", kHead + "<TfrxReportPage><TfrxMemoView/></TfrxReportPage></TfrxReport>",
                    "TfrxMemoView 不能放在 TfrxReportPage 中"},
        DamagedCase{"band in the report", kHead + "<TfrxMasterData/></TfrxReport>", "不能放在"},
        DamagedCase{"stray text", kHead + "<TfrxReportPage>hello</TfrxReportPage></TfrxReport>", "hello"},
        DamagedCase{"second root", kHead + "</TfrxReport><TfrxReport/>", "不是有效的 XML"},
        DamagedCase{"bad variable", kHead + "<Variables><item Value=\"1\"/></Variables></TfrxReport>", "变量没有名称"}));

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
        loadBytes(report, kHead + "<TfrxReportPage Name=\"P\">\n\n<TfrxGauge/>\n</TfrxReportPage></TfrxReport>");
        FAIL();
    } catch (const jx::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("报表模板第 5 行有误：未知的报表对象类 TfrxGauge"));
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
