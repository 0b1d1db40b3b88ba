// Preparation and output of a report. Not built yet: every entry point
// fails with a message that says so.
#include "report/engine/TfrxReport.h"

#include "platform/core/Exception.h"

bool TfrxReport::PrepareReport(bool) { throw jx::Exception(QStringLiteral("报表引擎尚未支持报表生成")); }
void TfrxReport::Print() { throw jx::Exception(QStringLiteral("报表引擎尚未支持打印")); }
void TfrxReport::ShowPreparedReport() { throw jx::Exception(QStringLiteral("报表引擎尚未支持打印预览")); }
