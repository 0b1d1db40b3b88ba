#pragma once
// A designer window on a report document that holds a small template, with
// the reference web server behind the document's save, message boxes and
// file dialogs recorded, and a helper for modal windows.
#include "report/engine/designer/CodeWindow.h"
#include "report/engine/designer/TfrxDesignerForm.h"
#include "tests/report/actions/ReportServerFixture.h"
#include "tests/report/actions/TemplateBuilder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/RecordingFileDialogs.h"

#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

namespace jx::test {

class DesignerFormFixture : public ReportServerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The template: a report title with memo "Title" ("旧标题") and a master
    // data band with memo "Memo1".
    TemplateBuilder& smallTemplate();
    // Sets the report document's request (template in entity, `rptname`
    // only when given) and loads the template.
    void loadRequest(const QByteArray& templateText, const char* rptname = "销售单");
    // A designer window on the report, shown.
    std::unique_ptr<engine::TfrxDesignerForm> openDesigner(bool previewDesigner = false);
    // Changes the template as a user typing into the code window does.
    static void typeScript(engine::TfrxDesignerForm& form, const QString& text);
    // The report's template as the engine writes it.
    static QByteArray templateOf(const TfrxReport& report);
    // Runs `inside` once a modal window is open (then closes it unless
    // `inside` answers false).
    void whenModalOpens(std::function<bool(QWidget*)> inside);

    // The windows keep their layout in the user's settings: here, a folder of the test.
    QTemporaryDir settingsFolder;
    TemplateBuilder tpl;
    RecordedFileDialogs dialogs;
    std::unique_ptr<ModalAnswer<>> modalWatch;
};

} // namespace jx::test
