#include "service/config/ReportSettingsIni.h"

#include "platform/ini/IniFile.h"
#include "service/config/NerovaIni.h"

#include <limits>

namespace jx::service {

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// The key's whole number when it lies in [lowest, highest], else `fallback`.
qint64 number(const IniFile& ini, const QString& key, qint64 fallback, qint64 lowest, qint64 highest) {
    bool ok = false;
    const qint64 value = ini.readString(kSystemSection, key, QString()).trimmed().toLongLong(&ok);
    return ok && value >= lowest && value <= highest ? value : fallback;
}

} // namespace

ReportSettings ReadReportSettings(const NerovaIni& nerova) {
    const IniFile ini(nerova.path());
    ReportSettings settings;
    exchange::TransferLimits& http = settings.exchange;
    http.connectTimeoutMs =
        static_cast<int>(number(ini, kHttpConnectTimeoutKey, http.connectTimeoutMs / 1000, 1, 24 * 3600) * 1000);
    http.lowSpeedSeconds = static_cast<long>(number(ini, kHttpStallTimeoutKey, http.lowSpeedSeconds, 1, 24 * 3600));
    http.lowSpeedBytesPerSecond =
        static_cast<long>(number(ini, kHttpLowestSpeedKey, http.lowSpeedBytesPerSecond, 1, 1024 * kMiB));
    http.maxReplyBytes = number(ini, kHttpReplyCapKey, http.maxReplyBytes / kMiB, 1, 1024 * 1024) * kMiB;
    settings.maxTemplateBytes = static_cast<std::uint64_t>(
        number(ini, kTemplateCapKey, static_cast<qint64>(settings.maxTemplateBytes) / kMiB, 1, 1024 * 1024) * kMiB);
    settings.scriptStepBudget = static_cast<quint64>(number(
        ini, kScriptStepBudgetKey, static_cast<qint64>(settings.scriptStepBudget), 0, std::numeric_limits<qint64>::max()));
    return settings;
}

} // namespace jx::service
