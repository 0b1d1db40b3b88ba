// Printing to the CUPS PDF queue without a dialog, read back from the PDF it
// writes; printer names, page lists and the print event.
#include "tests/support/PrintedOutput.h"
#include "tests/report/prepare/PrepareFixture.h"

#include "platform/log/Logger.h"
#include "report/engine/output/ReportPrinter.h"
#include "tests/support/LogFileEntries.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

using jx::test::ReportBuilder;

namespace {

struct Printable {
    ReportBuilder b;
    QString title = jx::test::UniqueTitle(QStringLiteral("JxPrint"));
    int printEvents = 0;
    bool pdfBeforeEvent = false;
    QDateTime started = QDateTime::currentDateTime();

    explicit Printable(int records = 3) {
        QStringList names;
        for (int i = 1; i <= records; ++i) names << QStringLiteral("病人%1").arg(i);
        auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("name")}, jx::test::RowsOf(names));
        auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 10);
        b.Memo(title, QStringLiteral("Caption"), QStringLiteral("门诊清单 ") + this->title, 0, 150);
        auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
        b.FieldMemo(master, QStringLiteral("Name"), d, QStringLiteral("name"));
        auto* footer = b.Band<TfrxPageFooter>(QStringLiteral("PageFooter1"), 10);
        b.Memo(footer, QStringLiteral("PageNo"), QStringLiteral("页码[Page#]"));
        b.Report.SetName(this->title);
        b.Report.PrintOptions.ShowDialog = false;
        b.Report.OnPrintReport = [this](TfrxReport* sender) {
            EXPECT_EQ(sender, &b.Report);
            ++printEvents;
            // The event comes before anything reaches the printer.
            pdfBeforeEvent = !QDir(QDir::homePath() + QStringLiteral("/PDF"))
                                  .entryList({this->title + QStringLiteral("*")}, QDir::Files)
                                  .isEmpty();
        };
    }
};

#define REQUIRE_PRINTER()                                                                           \
    if (!jx::test::HaveDefaultPrinter()) GTEST_SKIP() << "no default CUPS printer (start cupsd with the PDF queue)"

} // namespace

TEST(Print, APrintLandsOnTheDefaultPrinterWithoutADialog) {
    REQUIRE_PRINTER();
    Printable p(30);
    ASSERT_TRUE(p.b.Prepare());
    ASSERT_EQ(p.b.PageCount(), 2);
    p.b.Report.PrintOptions.Printer = QStringLiteral("预设");
    p.b.Report.Print();
    EXPECT_EQ(p.printEvents, 1);
    EXPECT_FALSE(p.pdfBeforeEvent);

    const QString pdf = jx::test::WaitForPrintedPdf(p.title, p.started);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF for " << p.title.toStdString();
    EXPECT_EQ(jx::test::PdfPageCount(pdf), 2);
    const QString text = jx::test::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("门诊清单 ") + p.title)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("病人30"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("页码2"))) << text.toStdString();
    QFile::remove(pdf);
}

TEST(Print, PageNumbersChooseThePagesAndTheQueueCanBeNamed) {
    REQUIRE_PRINTER();
    Printable p(30);
    ASSERT_TRUE(p.b.Prepare());
    p.b.Report.PrintOptions.Printer = jx::engine::ResolvePrinterName(QString());
    p.b.Report.PrintOptions.PageNumbers = QStringLiteral("2");
    p.b.Report.Print();
    const QString pdf = jx::test::WaitForPrintedPdf(p.title, p.started);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(jx::test::PdfPageCount(pdf), 1);
    const QString text = jx::test::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("页码2")));
    EXPECT_FALSE(text.contains(QStringLiteral("页码1")));
    QFile::remove(pdf);
}

namespace {

struct CopiesCase {
    const char* name;
    bool collate;
    QStringList pageOrder; // the page numbers printed, page by page
};

class PrintOptionsCopies : public ::testing::TestWithParam<CopiesCase> {};

} // namespace

TEST_P(PrintOptionsCopies, AnUnknownPrinterMeansTheDefaultAndCopiesComeCollatedAsAsked) {
    REQUIRE_PRINTER();
    const CopiesCase& c = GetParam();
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("print.log"));
    jx::log::Logger::instance().flush();
    jx::log::Logger::instance().addFileWriter({logPath, true, false, 0});

    Printable p(30);
    ASSERT_TRUE(p.b.Prepare());
    ASSERT_EQ(p.b.PageCount(), 2);
    p.b.Report.PrintOptions.Printer = QStringLiteral("另一台机器的打印机");
    p.b.Report.PrintOptions.Copies = 2;
    p.b.Report.PrintOptions.Collate = c.collate;
    p.b.Report.Print();
    EXPECT_EQ(p.printEvents, 1);

    const QString pdf = jx::test::WaitForPrintedPdf(p.title, p.started);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF for " << p.title.toStdString();
    ASSERT_EQ(jx::test::PdfPageCount(pdf), 4);
    QStringList order;
    for (int page = 1; page <= 4; ++page) {
        const QString text = jx::test::RunTool(QStringLiteral("pdftotext"),
                                                {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                 QString::number(page), pdf, QStringLiteral("-")});
        order << (text.contains(QStringLiteral("页码2")) ? QStringLiteral("2") : QStringLiteral("1"));
    }
    EXPECT_EQ(order, c.pageOrder);
    QFile::remove(pdf);

    jx::log::Logger::instance().flush();
    const auto entries = jx::test::ReadLogEntries(logPath);
    const QString warning = QStringLiteral("找不到打印机 另一台机器的打印机，改用默认打印机 %1")
                                .arg(jx::engine::ResolvePrinterName(QString()));
    EXPECT_NE(std::find(entries.begin(), entries.end(), jx::test::LogEntry{QStringLiteral("Warning"), warning}),
              entries.end());
}

INSTANTIATE_TEST_SUITE_P(Print, PrintOptionsCopies,
                         ::testing::Values(CopiesCase{"Collated", true, {"1", "2", "1", "2"}},
                                           CopiesCase{"Uncollated", false, {"1", "1", "2", "2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Print, PageListsAndJobTitles) {
    using jx::engine::ParsePageNumbers;
    EXPECT_EQ(ParsePageNumbers(QString(), 3), (QList<int>{1, 2, 3}));
    EXPECT_EQ(ParsePageNumbers(QStringLiteral("1, 3-5"), 4), (QList<int>{1, 3, 4}));
    EXPECT_EQ(ParsePageNumbers(QStringLiteral("9"), 4), QList<int>{});
    for (const char* bad : {"a", "3-1", "0", "1;2", "-2"})
        EXPECT_THROW(ParsePageNumbers(QString::fromLatin1(bad), 4), jx::Exception) << bad;

    TfrxReport report(nullptr);
    EXPECT_EQ(jx::engine::PrintJobTitle(report), QStringLiteral("报表"));
    report.SetName(QStringLiteral("Sales"));
    EXPECT_EQ(jx::engine::PrintJobTitle(report), QStringLiteral("Sales"));
    report.FileName = QStringLiteral("/tmp/月报.fr3");
    EXPECT_EQ(jx::engine::PrintJobTitle(report), QStringLiteral("月报"));
}
