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

// Throws ReportClosed once the report watched (or the report of the object
// watched) is gone, or closed while an action keeps it (see
// TfrxReport::BeginAction).
template <typename Object>
Object& StillOpen(const QPointer<Object>& object) {
    if (!object) throw ReportClosed();
    if constexpr (requires { object->Closed(); }) {
        if (object->Closed()) throw ReportClosed();
    } else if constexpr (requires { object->Report(); }) {
        if (const auto* report = object->Report(); report && report->Closed()) throw ReportClosed();
    }
    return *object;
}

// Holds a report for one action: when its owner goes meanwhile, the report
// is freed here, after the action has unwound, instead of under it.
template <typename Report>
class ActionHold {
public:
    explicit ActionHold(Report& report) : FReport(&report) { report.BeginAction(); }
    ~ActionHold() {
        if (FReport && FReport->EndAction()) delete FReport.data();
    }
    ActionHold(const ActionHold&) = delete;
    ActionHold& operator=(const ActionHold&) = delete;

private:
    QPointer<Report> FReport;
};

} // namespace jx::engine
