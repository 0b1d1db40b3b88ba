// Opening the designer on a report. Not built yet: fails with a message
// that says so.
#include "report/engine/TfrxReport.h"

#include "platform/core/Exception.h"

void TfrxReport::DesignReport(bool, bool) { throw jx::Exception(QStringLiteral("报表引擎尚未支持报表设计")); }
