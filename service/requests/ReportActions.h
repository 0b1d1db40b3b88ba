#pragma once
// The three report actions of a print request. Each builds a report document
// for the request, runs it and frees it again, whatever happens; nothing of a
// request outlives it.
#include <QString>

class QObject;
class TfrxReport;

namespace jx::service {

enum class ReportAction { Preview, Print, Design };

// Creates a TJxReport owned by `owner`; for Preview and Design copies the
// template report's preview options and script language into it; empties
// its template; sets DataJSON to the request text; then previews, prints, or
// opens the designer (on the request's template when `entity` is not blank
// after the set-up, else on an empty report). A failure is logged at level
// Error and shown as the action's box ("调用打印预览失败！", "调用打印失败！",
// "调用打印设计失败！" + message); this never throws.
void RunReportAction(ReportAction action, QObject* owner, const TfrxReport& templateReport,
                     const QString& requestText);

} // namespace jx::service
