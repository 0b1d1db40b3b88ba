#pragma once
// The report documents' limits as nerova.ini sets them, section "系统设置":
//   HTTP连接超时秒=30          connecting to the web server
//   HTTP停顿超时秒=120         a reply that moves slower than the lowest speed this long is given up
//   HTTP最低速度字节每秒=1     that lowest speed
//   HTTP回复上限MB=256         largest reply body
//   模板解压上限MB=128         largest unpacked template
//   脚本步数上限=100000000     loop rounds and routine calls of one script run (0: no limit)
// A key that is missing or holds no number in range keeps its default.
#include "report/ReportSettings.h"

#include <QString>

namespace jx::service {

inline const QString kHttpConnectTimeoutKey = QStringLiteral("HTTP连接超时秒");
inline const QString kHttpStallTimeoutKey = QStringLiteral("HTTP停顿超时秒");
inline const QString kHttpLowestSpeedKey = QStringLiteral("HTTP最低速度字节每秒");
inline const QString kHttpReplyCapKey = QStringLiteral("HTTP回复上限MB");
inline const QString kTemplateCapKey = QStringLiteral("模板解压上限MB");
inline const QString kScriptStepBudgetKey = QStringLiteral("脚本步数上限");

class NerovaIni;

ReportSettings ReadReportSettings(const NerovaIni& ini);

} // namespace jx::service
