// Preparation and PDF output of a 10,000-record report.
// Goals on this machine: preparation at least 50,000 records per second,
// PDF output at least 50 pages per second. The floors measured in the same
// run put the figures in proportion: reading the three fields of every
// record, and drawing the same texts at the same places without the engine.
#include "bench/dataset/PeakMemory.h"
#include "bench/support/ReportBenchSteps.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxDBDataset.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/data/TFDMemTable.h"
#include "report/engine/data/TFloatField.h"
#include "report/engine/data/TIntegerField.h"
#include "report/engine/data/TWideStringField.h"
#include "report/engine/output/PdfExport.h"
#include "report/engine/prepare/TextLayout.h"
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kRecords = 10000;
using jx::bench::add;
using jx::bench::medianSeconds;

constexpr int kRounds = 5;

std::unique_ptr<TFDMemTable> sampleTable() {
    auto table = std::make_unique<TFDMemTable>();
    auto field = [&](std::unique_ptr<TField> f, const char* name) {
        f->setFieldName(QString::fromLatin1(name));
        table->AddField(std::move(f));
    };
    field(std::make_unique<TIntegerField>(), "no");
    field(std::make_unique<TWideStringField>(40), "name");
    field(std::make_unique<TFloatField>(), "amount");
    table->Open();
    for (int i = 1; i <= kRecords; ++i) {
        table->Append();
        table->Fields(0)->setAsInteger(i);
        table->Fields(1)->setAsString(QStringLiteral("患者%1 门诊收费").arg(i));
        table->Fields(2)->setAsFloat(i * 1.25);
        table->Post();
    }
    return table;
}

TfrxMemoView* memo(TfrxBand* band, const QString& name, double left, double width) {
    auto* m = add<TfrxMemoView>(*band, name);
    m->SetBounds(left, 0, width, band->Height());
    return m;
}

void buildReport(TfrxReport& report, TfrxDBDataset& data) {
    report.NewReport();
    auto* page = qobject_cast<TfrxReportPage*>(report.FindObject(QStringLiteral("Page1")));
    auto* header = add<TfrxPageHeader>(*page, QStringLiteral("PageHeader1"));
    header->SetBounds(0, 0, 190, 8);
    memo(header, QStringLiteral("Title"), 0, 190)->SetText(QStringLiteral("门诊收费明细"));
    auto* master = add<TfrxMasterData>(*page, QStringLiteral("MasterData1"));
    master->SetBounds(0, 20, 190, 5);
    master->SetDataSet(&data);
    memo(master, QStringLiteral("No"), 0, 20)->SetText(QStringLiteral("[<d.\"no\">]"));
    TfrxMemoView* name = memo(master, QStringLiteral("Name"), 20, 100);
    name->SetDataSet(&data);
    name->DataField = QStringLiteral("name");
    TfrxMemoView* amount = memo(master, QStringLiteral("Amount"), 120, 40);
    amount->SetDataSet(&data);
    amount->DataField = QStringLiteral("amount");
    amount->DisplayFormat.Kind = frx::fkNumeric;
    amount->DisplayFormat.FormatStr = QStringLiteral("#,##0.00");
    amount->HAlign = frx::haRight;
    auto* footer = add<TfrxPageFooter>(*page, QStringLiteral("PageFooter1"));
    footer->SetBounds(0, 40, 190, 8);
    memo(footer, QStringLiteral("PageNo"), 0, 190)->SetText(QStringLiteral("第[Page#]页"));
}

// The floor of preparation: the three fields of every record as text.
void readFields(TfrxDBDataset& data, std::vector<QString>& out) {
    out.clear();
    for (data.First(); !data.Eof(); data.Next()) {
        out.push_back(data.DisplayText(QStringLiteral("no")));
        out.push_back(data.DisplayText(QStringLiteral("name")));
        out.push_back(data.DisplayText(QStringLiteral("amount")));
    }
}

// The floor of PDF output: the same texts at the same places, drawn one by
// one without the engine's layout, frames or alignment.
void drawPlain(const jx::engine::TfrxPreviewPages& pages, const QString& file) {
    QPdfWriter writer(file);
    QPainter painter(&writer);
    const double k = writer.resolution() / 25.4;
    for (int i = 0; i < pages.Count(); ++i) {
        if (i > 0) writer.newPage();
        for (const jx::engine::PreparedObject& o : pages.Page(i).Objects) {
            painter.setFont(QFont(jx::engine::OutputFont(o.Style->Font), &writer));
            painter.drawText(QPointF(o.Rect.left() * k, o.Rect.bottom() * k), o.Text);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::unique_ptr<TFDMemTable> table = sampleTable();
    TfrxDBDataset data;
    data.setUserName(QStringLiteral("d"));
    data.setDataSet(table.get());
    TfrxReport report(nullptr);
    report.DataSets().Add(&data);
    buildReport(report, data);

    std::vector<QString> fields;
    const double floorRead = medianSeconds(kRounds, [&] { readFields(data, fields); });

    jx::bench::trimHeap();
    const std::int64_t beforePrepare = jx::bench::residentBytes();
    jx::bench::resetPeakResident();
    const double prepare = medianSeconds(kRounds, [&] { if (!report.PrepareReport()) throw std::runtime_error("no pages"); },
                                         [&] {
                                             report.PreviewPages().Clear();
                                             jx::bench::trimHeap();
                                         });
    const std::int64_t preparePeak = jx::bench::peakResidentBytes() - beforePrepare;
    const int pages = report.PreviewPages().Count();
    if (argc > 1 && qstrcmp(argv[1], "--prepare-only") == 0) {
        std::printf("preparation: %.3f s, %.0f records/s\n", prepare, kRecords / prepare);
        return 0;
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    const double floorDraw = medianSeconds(kRounds, [&] { drawPlain(report.PreviewPages(), dir.filePath(QStringLiteral("plain.pdf"))); });
    jx::bench::trimHeap();
    const std::int64_t beforePdf = jx::bench::residentBytes();
    jx::bench::resetPeakResident();
    const double output = medianSeconds(kRounds, [&] { jx::engine::ExportToPdf(report.PreviewPages(), pdf); });
    const std::int64_t pdfPeak = jx::bench::peakResidentBytes() - beforePdf;

    std::printf("records %d, pages %d\n", kRecords, pages);
    std::printf("preparation: %.3f s, %.0f records/s (goal 50000); %.1f x reading the fields (%.4f s)\n", prepare,
                kRecords / prepare, prepare / floorRead, floorRead);
    std::printf("PDF output:  %.3f s, %.1f pages/s (goal 50); %.2f x drawing the texts plainly (%.3f s)\n", output,
                pages / output, output / floorDraw, floorDraw);
    std::printf("peak memory: preparation +%.1f MB, PDF output +%.1f MB\n", preparePeak / 1048576.0,
                pdfPeak / 1048576.0);
    return 0;
}
