#include "service/requests/ReportActions.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "platform/log/Logger.h"
#include "report/JxReport.h"
#include "service/requests/RequestTexts.h"

#include <QPointer>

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

// The report document of one action. Its owner frees it when it goes first
// (a preview, a box or a web server's answer runs the event loop, and the
// window may be destroyed meanwhile); otherwise it is freed here. Never both.
class ActionDocument {
public:
    explicit ActionDocument(QObject* owner) : report_(new TJxReport(owner)) {}
    ~ActionDocument() { delete report_.data(); }
    ActionDocument(const ActionDocument&) = delete;
    ActionDocument& operator=(const ActionDocument&) = delete;

    TJxReport* operator->() const { return report_.data(); }

private:
    QPointer<TJxReport> report_;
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
