// Inherited template files whose parents lead back to themselves.
#include "platform/core/Exception.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

TEST(Fr3Load, ParentsThatInheritFromEachOtherAreAClearFailure) {
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("child.fr3", "<inherited ParentReport=\"a.fr3\"/>");
    write("a.fr3", "<inherited ParentReport=\"b.fr3\"/>");
    write("b.fr3", "<inherited ParentReport=\"A.fr3\"/>");
    TfrxReport report(nullptr);
    try {
        report.LoadFromFile(dir.filePath(QStringLiteral("child.fr3")));
        FAIL() << "loaded a cycle";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("a.fr3 → b.fr3 → A.fr3"))) << e.message().toStdString();
    }
}

TEST(Fr3Load, AChildsNewMemoTakesTheFontItsParentGaveTheBandOrPage) {
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("base.fr3",
          "<TfrxReport>\n"
          "  <TfrxReportPage Name=\"Page1\" Font.Height=\"-16\" Font.Name=\"楷体\">\n"
          "    <TfrxReportTitle Name=\"ReportTitle1\" Height=\"40\" Top=\"20\" Width=\"700\" Font.Height=\"-16\" Font.Name=\"黑体\""
          " ParentFont=\"False\">\n"
          "      <TfrxMemoView Name=\"BaseMemo\" Width=\"100\" Height=\"20\" Text=\"base\"/>\n"
          "    </TfrxReportTitle>\n"
          "  </TfrxReportPage>\n"
          "</TfrxReport>\n");
    write("child.fr3",
          "<inherited ParentReport=\"base.fr3\">\n"
          "  <inherited Name=\"Page1\">\n"
          "    <inherited Name=\"ReportTitle1\">\n"
          "      <TfrxMemoView Name=\"ChildMemo\" Left=\"200\" Width=\"100\" Height=\"20\" Text=\"child\"/>\n"
          "    </inherited>\n"
          "    <TfrxReportSummary Name=\"ReportSummary1\" Height=\"40\" Top=\"100\" Width=\"700\">\n"
          "      <TfrxMemoView Name=\"SummaryMemo\" Width=\"100\" Height=\"20\" Text=\"sum\"/>\n"
          "    </TfrxReportSummary>\n"
          "  </inherited>\n"
          "</inherited>\n");
    TfrxReport report(nullptr);
    report.LoadFromFile(dir.filePath(QStringLiteral("child.fr3")));
    const auto fontOf = [&](const char* name) {
        auto* memo = qobject_cast<TfrxMemoView*>(report.FindObject(QString::fromUtf8(name)));
        return memo ? memo->Font.Name + QLatin1Char(' ') + QString::number(memo->Font.Size) : QStringLiteral("none");
    };
    EXPECT_EQ(fontOf("BaseMemo"), QStringLiteral("黑体 12"));
    EXPECT_EQ(fontOf("ChildMemo"), QStringLiteral("黑体 12"));
    EXPECT_EQ(fontOf("SummaryMemo"), QStringLiteral("楷体 12"));
}

} // namespace
} // namespace jx::test
