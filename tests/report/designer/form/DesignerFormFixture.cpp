#include "tests/report/designer/form/DesignerFormFixture.h"

#include "report/engine/designer/CodeWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>

namespace jx::test {

void DesignerFormFixture::SetUp() {
    ReportServerFixture::SetUp();
    ASSERT_TRUE(settingsFolder.isValid());
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settingsFolder.path());
}

void DesignerFormFixture::TearDown() {
    modalWatch.reset();
    ReportServerFixture::TearDown();
    const QString standard = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, standard);
}

TemplateBuilder& DesignerFormFixture::smallTemplate() {
    auto* title = placeObject<TfrxReportTitle>(tpl.page(), QStringLiteral("ReportTitle1"));
    title->SetBounds(0, 0, 190, 10);
    tpl.memo(title, QStringLiteral("Title"), QString(), QString(), QStringLiteral("旧标题"));
    tpl.memo(tpl.band(QStringLiteral("MasterData1"), QStringLiteral("orders"), 20), QStringLiteral("Memo1"),
             QStringLiteral("orders"), QStringLiteral("billno"));
    return tpl;
}

void DesignerFormFixture::loadRequest(const QByteArray& templateText, const char* rptname) {
    Json request = printRequest(templateText);
    if (rptname) request["rptname"] = rptname;
    else request.erase("rptname");
    report->setSchemaStr(QByteArray());
    report->setDataJSON(text(request));
    if (!templateText.isEmpty()) report->loadProject();
    server->clearRequests();
}

std::unique_ptr<engine::TfrxDesignerForm> DesignerFormFixture::openDesigner(bool previewDesigner) {
    auto form = std::make_unique<engine::TfrxDesignerForm>(*report, previewDesigner);
    form->show();
    return form;
}

void DesignerFormFixture::typeScript(engine::TfrxDesignerForm& form, const QString& text) {
    QPlainTextEdit& editor = form.Code().Editor();
    editor.moveCursor(QTextCursor::End);
    editor.insertPlainText(text);
}

QByteArray DesignerFormFixture::templateOf(const TfrxReport& report) {
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    report.SaveToStream(stream);
    return stream.data();
}

void DesignerFormFixture::whenModalOpens(std::function<bool(QWidget*)> inside) {
    modalWatch = std::make_unique<ModalAnswer<>>([inside = std::move(inside)](QWidget& modal) {
        if (inside(&modal)) modal.close();
    });
}

} // namespace jx::test
