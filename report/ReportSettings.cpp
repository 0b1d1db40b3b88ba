#include "report/ReportSettings.h"

#include "report/engine/script/ScriptEngine.h"

namespace jx {

static_assert(ReportSettings().scriptStepBudget == script::ScriptEngine::kDefaultStepBudget);

namespace {

ReportSettings& current() {
    static ReportSettings settings;
    return settings;
}

} // namespace

const ReportSettings& reportSettings() { return current(); }

void setReportSettings(const ReportSettings& settings) { current() = settings; }

} // namespace jx
