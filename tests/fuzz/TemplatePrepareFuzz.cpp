// A template from any bytes loaded, prepared over generated data and written
// as PDF: what the print service does with a template the web server sends.
// The limits here keep one input short, not the product: the script's step
// budget, few pages, few rows. Dialog pages are answered OK.
#include "tests/fuzz/FuzzTarget.h"

#include "report/engine/TfrxDataBand.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxUserDataSet.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/output/PdfExport.h"
#include "report/engine/prepare/TfrxEngine.h"
#include "report/engine/prepare/TfrxPreviewPages.h"
#include "report/engine/script/ScriptEngine.h"
#include "tools/templatecheck/SampleData.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <algorithm>
#include <exception>

namespace {

constexpr quint64 kFuzzStepBudget = 20000;
constexpr int kMaxPages = 6;
constexpr int kMaxRows = 12;
constexpr int kSampleRows = 4;

// The parent every inherited input gets, unless it names "self" (then it is
// its own parent, a cycle the reader must refuse).
const char kParentTemplate[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<TfrxReport Version=\"5.3\" ScriptText.Text=\"begin end.\">"
    "<TfrxDataPage Name=\"Data\" Height=\"1000\" Width=\"1000\"/>"
    "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">"
    "<TfrxReportTitle Name=\"ReportTitle1\" Height=\"30\" Top=\"18\" Width=\"718\">"
    "<TfrxMemoView Name=\"Memo1\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"20\" Text=\"父 [Page#]\"/>"
    "</TfrxReportTitle>"
    "<TfrxMasterData Name=\"MasterData1\" Height=\"20\" Top=\"60\" Width=\"718\" DataSetName=\"订单\" RowCount=\"0\">"
    "<TfrxMemoView Name=\"Memo2\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"20\" Text=\"[订单.&#34;金额&#34;]\"/>"
    "</TfrxMasterData>"
    "</TfrxReportPage>"
    "</TfrxReport>";

class FuzzReport : public TfrxReport {
public:
    explicit FuzzReport(QByteArray self) : TfrxReport(nullptr), FSelf(std::move(self)) {}
    QByteArray ParentTemplate(const QString& name) override {
        if (name.compare(QLatin1String("self"), Qt::CaseInsensitive) == 0) return FSelf;
        return QByteArray(kParentTemplate);
    }

private:
    QByteArray FSelf;
};

void Limit(TfrxReport& report) {
    report.Script().setStepBudget(kFuzzStepBudget);
    int& maxPages = report.EngineOptions.MaxPages;
    maxPages = maxPages > 0 ? std::min(maxPages, kMaxPages) : kMaxPages;
    for (TfrxDataBand* band : report.AllObjectsOf<TfrxDataBand>())
        band->SetRowCount(std::clamp(band->RowCount(), 0, kMaxRows));
    for (TfrxUserDataSet* dataSet : report.AllObjectsOf<TfrxUserDataSet>())
        dataSet->RangeEndCount = std::clamp(dataSet->RangeEndCount, 0, kMaxRows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    jx::fuzz::PrepareProcess();
    static const QTemporaryDir folder;

    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    FuzzReport report(bytes);
    report.AddFunction(QStringLiteral("function GetPrnNo(onlyid: string; rptid: string): string"));
    report.OnUserFunction = [](const QString&, QVector<jx::script::Value>&) {
        return jx::script::Value(QStringLiteral("1"));
    };
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    try {
        report.LoadFromStream(stream);
    } catch (const std::exception&) {
        return 0;
    }
    Limit(report);
    const jx::templatecheck::SampleData sample(report, kSampleRows);
    report.Engine().OnRunDialog = [](TfrxDialogPage& page) { page.SetModalResult(frxdlg::mrOk); };
    try {
        if (report.PrepareReport())
            jx::engine::ExportToPdf(report.PreviewPages(), folder.filePath(QStringLiteral("out.pdf")));
    } catch (const std::exception&) {
    }
    return 0;
}
