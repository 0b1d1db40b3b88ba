// The script interpreter with its step budget on: any text compiled and run
// as a report's script, and evaluated as an expression.
#include "tests/fuzz/FuzzTarget.h"

#include "report/engine/TfrxReport.h"
#include "report/engine/script/ScriptEngine.h"

#include <exception>

namespace {
// Small enough that an endless loop ends at once.
constexpr quint64 kFuzzStepBudget = 20000;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    jx::fuzz::PrepareProcess();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TfrxReport report(nullptr);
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
