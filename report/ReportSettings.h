#pragma once
// Limits of the report documents that the program's configuration may change:
// the web server exchange, the unpacked template, the template's script. The
// program sets them at start; each report document takes the values current
// when it is created.
#include "report/TemplateText.h"
#include "report/exchange/TransferLimits.h"

#include <cstdint>

namespace jx {

struct ReportSettings {
    exchange::TransferLimits exchange;
    std::uint64_t maxTemplateBytes = TemplateText::kDefaultMaxUnpackedBytes;
    quint64 scriptStepBudget = 100'000'000;  // the engine's own default
};

const ReportSettings& reportSettings();
void setReportSettings(const ReportSettings& settings);

} // namespace jx
