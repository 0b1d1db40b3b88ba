// A 10,000-record report with a Code 128 bar code per row, prepared and
// written as PDF, against the same report without the bar codes, measured in
// the same run. Goal: the report with bar codes reaches at least half the
// records per second and pages per second of the one without. Each figure is
// the median of five rounds, so that the first, cold round of whichever
// report goes first does not count.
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

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kRecords = 10000;
using jx::bench::add;
using jx::bench::medianSeconds;

constexpr int kRounds = 5;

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

Figures measure(TfrxDBDataset& data, bool withBarcodes, const QString& pdf) {
    TfrxReport report(nullptr);
    report.DataSets().Add(&data);
    buildReport(report, data, withBarcodes);
    Figures f;
    f.prepare = medianSeconds(kRounds, [&] {
        report.PreviewPages().Clear();
        if (!report.PrepareReport()) throw std::runtime_error("no pages");
    });
    f.pages = report.PreviewPages().Count();
    f.pdf = medianSeconds(kRounds, [&] { jx::engine::ExportToPdf(report.PreviewPages(), pdf); });
    return f;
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

    const Figures plain = measure(data, false, dir.filePath(QStringLiteral("plain.pdf")));
    const Figures coded = measure(data, true, dir.filePath(QStringLiteral("barcodes.pdf")));

    std::printf("records %d, pages %d (without bar codes %d)\n", kRecords, coded.pages, plain.pages);
    std::printf("preparation: %.0f records/s with bar codes, %.0f without: %.2f of it (goal 0.5)\n",
                kRecords / coded.prepare, kRecords / plain.prepare, plain.prepare / coded.prepare);
    std::printf("PDF output:  %.1f pages/s with bar codes, %.1f without: %.2f of it (goal 0.5)\n", coded.pages / coded.pdf,
                plain.pages / plain.pdf, plain.pdf / coded.pdf);
    return 0;
}
