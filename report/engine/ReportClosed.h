#pragma once
// A report's modal windows (preview, print and page dialogs, the designer,
// boxes) run the event loop, and the report's owner may destroy the report
// meanwhile. What comes after such a loop checks that the report is still
// there and otherwise stops with this failure, touching nothing of it.
#include "platform/core/Exception.h"

#include <QPointer>

class TfrxReport;

namespace jx::engine {

class ReportClosed : public jx::Exception {
public:
    ReportClosed() : jx::Exception(QStringLiteral("报表文档已关闭，操作已取消")) {}

protected:
    explicit ReportClosed(const QString& message) : jx::Exception(message) {}
};

// Throws ReportClosed once the report watched is gone.
template <typename Report>
Report& StillOpen(const QPointer<Report>& report) {
    if (!report) throw ReportClosed();
    return *report;
}

} // namespace jx::engine
