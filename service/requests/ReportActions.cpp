#include "service/requests/ReportActions.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "platform/log/Logger.h"
#include "report/JxReport.h"
#include "service/requests/RequestTexts.h"

#include <QPointer>

#include <memory>

namespace jx::service {

namespace {

const QString& failurePrefix(ReportAction action) {
    switch (action) {
    case ReportAction::Preview: return kPreviewFailedPrefix;
    case ReportAction::Print: return kPrintFailedPrefix;
    case ReportAction::Design: break;
    }
    return kDesignFailedPrefix;
}

// The report document of one action, held for the action's length: a
// preview, a box or a web server's answer runs the event loop, and the owner
// window may be destroyed meanwhile. The document then stays until the action
// has unwound and is freed here, once.
class ActionDocument {
public:
    explicit ActionDocument(QObject* owner)
        : report_(new TJxReport(owner)), hold_(std::make_unique<engine::ActionHold<TJxReport>>(*report_)) {}
    ~ActionDocument() {
        hold_.reset();  // frees a closed document
        delete report_.data();
    }
    ActionDocument(const ActionDocument&) = delete;
    ActionDocument& operator=(const ActionDocument&) = delete;

    TJxReport* operator->() const { return &engine::StillOpen(report_); }

private:
    QPointer<TJxReport> report_;
    std::unique_ptr<engine::ActionHold<TJxReport>> hold_;
};

void run(ReportAction action, QObject* owner, const TfrxReport& templateReport, const QString& requestText) {
    const ActionDocument report(owner);
    if (action != ReportAction::Print) {
        report->PreviewOptions = templateReport.PreviewOptions;
        report->ScriptLanguage = templateReport.ScriptLanguage;
    }
    report->setSchemaStr(QByteArray());
    report->setDataJSON(requestText);
    switch (action) {
    case ReportAction::Preview: report->previewSchema(); break;
    case ReportAction::Print: report->printSchema(); break;
    case ReportAction::Design: report->designSchema(); break;
    }
}

} // namespace

void RunReportAction(ReportAction action, QObject* owner, const TfrxReport& templateReport,
                     const QString& requestText) {
    QString message;
    try {
        run(action, owner, templateReport, requestText);
        return;
    } catch (const std::exception& e) {
        message = messageOf(e);
    } catch (...) {
        message = QStringLiteral("未知错误");
    }
    log::PostLog(log::Level::Error, message);
    desktop::showMessageBox(failurePrefix(action) + message, kNoticeCaption, desktop::Icon::Information,
                            desktop::Buttons::Ok);
}

} // namespace jx::service
