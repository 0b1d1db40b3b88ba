// A 10,000-record report with a Code 128 bar code per row, prepared and
// written as PDF, against the same report without the bar codes, measured in
// the same run. Goal: the report with bar codes reaches at least half the
// records per second and pages per second of the one without. After a warm-up
// round of each, the two reports take turns (plain, coded, plain, coded ...)
// so that both meet the same state of caches, allocator and clock; each figure
// is the median CPU time of its rounds.
#include "bench/support/ReportBenchSteps.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxDBDataset.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/data/TFDMemTable.h"
#include "report/engine/data/TIntegerField.h"
#include "report/engine/data/TWideStringField.h"
#include "report/engine/output/PdfExport.h"
#include "report/engine/views/TfrxBarCodeView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kRecords = 10000;
using jx::bench::add;
using jx::bench::cpuSeconds;

constexpr int kRounds = 9;

std::unique_ptr<TFDMemTable> sampleTable() {
    auto table = std::make_unique<TFDMemTable>();
    auto no = std::make_unique<TIntegerField>();
    no->setFieldName(QStringLiteral("no"));
    table->AddField(std::move(no));
    auto code = std::make_unique<TWideStringField>(20);
    code->setFieldName(QStringLiteral("code"));
    table->AddField(std::move(code));
    table->Open();
    for (int i = 1; i <= kRecords; ++i) {
        table->Append();
        table->Fields(0)->setAsInteger(i);
        table->Fields(1)->setAsString(QStringLiteral("JX%1").arg(i, 8, 10, QLatin1Char('0')));
        table->Post();
    }
    return table;
}

// A row of the sample number and code as memos, with a bar code of the code
// beside them when withBarcodes.
void buildReport(TfrxReport& report, TfrxDBDataset& data, bool withBarcodes) {
    report.NewReport();
    auto* page = qobject_cast<TfrxReportPage*>(report.FindObject(QStringLiteral("Page1")));
    auto* master = add<TfrxMasterData>(*page, QStringLiteral("MasterData1"));
    master->SetBounds(0, 0, 190, 12);
    master->SetDataSet(&data);
    auto* no = add<TfrxMemoView>(*master, QStringLiteral("No"));
    no->SetBounds(0, 0, 20, 12);
    no->SetText(QStringLiteral("[<d.\"no\">]"));
    auto* code = add<TfrxMemoView>(*master, QStringLiteral("Code"));
    code->SetBounds(20, 0, 50, 12);
    code->SetDataSet(&data);
    code->DataField = QStringLiteral("code");
    if (!withBarcodes) return;
    auto* bar = add<TfrxBarCodeView>(*master, QStringLiteral("BarCode1"));
    bar->SetBounds(80, 1, 60, 10);
    bar->BarType = frxbar::bcCode128;
    bar->SetDataSet(&data);
    bar->DataField = QStringLiteral("code");
}

struct Figures {
    double prepare = 0;
    double pdf = 0;
    int pages = 0;
};

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Median CPU seconds of `plain` and of `coded`, run in turns after one
// unmeasured round of each.
template <typename P, typename C>
std::pair<double, double> interleavedMedians(P&& plain, C&& coded) {
    plain();
    coded();
    std::vector<double> plainTimes, codedTimes;
    for (int i = 0; i < kRounds; ++i) {
        double start = cpuSeconds();
        plain();
        plainTimes.push_back(cpuSeconds() - start);
        start = cpuSeconds();
        coded();
        codedTimes.push_back(cpuSeconds() - start);
    }
    return {median(std::move(plainTimes)), median(std::move(codedTimes))};
}

void prepare(TfrxReport& report) {
    report.PreviewPages().Clear();
    if (!report.PrepareReport()) throw std::runtime_error("no pages");
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::unique_ptr<TFDMemTable> table = sampleTable();
    TfrxDBDataset data;
    data.setUserName(QStringLiteral("d"));
    data.setDataSet(table.get());
    QTemporaryDir dir;

    TfrxReport plainReport(nullptr), codedReport(nullptr);
    for (TfrxReport* report : {&plainReport, &codedReport}) report->DataSets().Add(&data);
    buildReport(plainReport, data, false);
    buildReport(codedReport, data, true);
    const QString plainPdf = dir.filePath(QStringLiteral("plain.pdf"));
    const QString codedPdf = dir.filePath(QStringLiteral("barcodes.pdf"));

    Figures plain, coded;
    std::tie(plain.prepare, coded.prepare) =
        interleavedMedians([&] { prepare(plainReport); }, [&] { prepare(codedReport); });
    plain.pages = plainReport.PreviewPages().Count();
    coded.pages = codedReport.PreviewPages().Count();
    std::tie(plain.pdf, coded.pdf) =
        interleavedMedians([&] { jx::engine::ExportToPdf(plainReport.PreviewPages(), plainPdf); },
                           [&] { jx::engine::ExportToPdf(codedReport.PreviewPages(), codedPdf); });

    std::printf("records %d, pages %d (without bar codes %d)\n", kRecords, coded.pages, plain.pages);
    std::printf("preparation: %.0f records/s with bar codes, %.0f without: %.2f of it (goal 0.5)\n",
                kRecords / coded.prepare, kRecords / plain.prepare, plain.prepare / coded.prepare);
    std::printf("PDF output:  %.1f pages/s with bar codes, %.1f without: %.2f of it (goal 0.5)\n", coded.pages / coded.pdf,
                plain.pages / plain.pdf, plain.pdf / coded.pdf);
    return 0;
}
