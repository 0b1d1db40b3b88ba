// The script interpreter with its step budget on: any text compiled and run
// as a report's script, and evaluated as an expression. The report holds a
// few objects for the script to reach (a memo, a cross table, a dialog page
// with a combo box), so member access, string lists and `with` are fuzzed
// on real objects.
#include "tests/fuzz/FuzzTarget.h"

#include "report/engine/TfrxReport.h"
#include "report/engine/script/ScriptEngine.h"

#include <QBuffer>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {
// Small enough that an endless loop ends at once.
constexpr quint64 kFuzzStepBudget = 20000;

const char kObjects[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<TfrxReport Version=\"6.9.3\">"
    "<TfrxDialogPage Name=\"DialogPage1\" Caption=\"条件\">"
    "<TfrxComboBoxControl Name=\"ComboBox1\" Left=\"8\" Top=\"8\" Width=\"150\" Height=\"21\""
    " Items.Text=\"北京&#13;&#10;上海\" ItemIndex=\"0\"/>"
    "<TfrxEditControl Name=\"Edit1\" Left=\"8\" Top=\"40\" Width=\"150\" Height=\"21\" Text=\"默认\"/>"
    "</TfrxDialogPage>"
    "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">"
    "<TfrxReportTitle Name=\"ReportTitle1\" Height=\"200\" Top=\"18\" Width=\"718\">"
    "<TfrxMemoView Name=\"Memo1\" Width=\"300\" Height=\"20\" Text=\"x\"/>"
    "<TfrxCrossView Name=\"Cross1\" Top=\"50\" Width=\"400\" Height=\"100\" RowLevels=\"2\" CellLevels=\"2\"/>"
    "</TfrxReportTitle>"
    "</TfrxReportPage>"
    "</TfrxReport>";

void LoadObjects(TfrxReport& report) {
    QByteArray bytes(kObjects);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    try {
        report.LoadFromStream(stream);
    } catch (const std::exception& e) {
        // The fixed objects must load, or the target fuzzes less than it says.
        std::fprintf(stderr, "the script target's objects do not load: %s\n", e.what());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    jx::fuzz::PrepareProcess();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TfrxReport report(nullptr);
    LoadObjects(report);
    report.Script().setStepBudget(kFuzzStepBudget);
    try {
        report.ScriptText = text;
        report.CompileScript();
        report.Script().runMain();
    } catch (const std::exception&) {
    }
    try {
        (void)report.Calc(text);
    } catch (const std::exception&) {
    }
    return 0;
}
