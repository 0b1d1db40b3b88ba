#include "report/engine/dialog/TfrxDialogPage.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/dialog/DialogForm.h"
#include "report/engine/dialog/TfrxDialogControl.h"
#include "report/engine/prepare/TfrxEngine.h"
#include "report/engine/script/ScriptEngine.h"

TfrxDialogPage::TfrxDialogPage(QObject* owner) : TfrxPage(owner), Color(QColor::fromRgb(0xF0F0F0)) {
    Font.Name = QStringLiteral("Tahoma");
    Font.Size = 8;
}

TfrxDialogPage::~TfrxDialogPage() = default;

bool TfrxDialogPage::CanContain(const QMetaObject& childClass) const {
    return childClass.inherits(&TfrxDialogControl::staticMetaObject);
}

jx::engine::DialogForm* TfrxDialogPage::Form() const { return FForm; }

bool TfrxDialogPage::HasControls() const { return !Objects().isEmpty(); }

int TfrxDialogPage::ShowModal() {
    if (FForm) throw jx::Exception(QStringLiteral("对话框 %1 已经打开").arg(Name()));
    FModalResult = frxdlg::mrNone;
    // A program that answers the report's dialog pages answers those the
    // script shows itself too: nobody may be there to close a form.
    if (TfrxReport* report = Report(); report && report->Engine().OnRunDialog) {
        report->Engine().OnRunDialog(*this);
        return FModalResult;
    }
    jx::engine::DialogForm form(*this);
    FForm = &form;
    struct Forget {
        QPointer<jx::engine::DialogForm>& form;
        ~Forget() { form = nullptr; }
    } forget{FForm};
    form.Run();
    return FModalResult;
}

void TfrxDialogPage::Close() { SetModalResult(frxdlg::mrCancel); }

void TfrxDialogPage::SetModalResult(int result) {
    FModalResult = result;
    if (FForm && result != frxdlg::mrNone) FForm->CloseSoon();
}

void TfrxDialogPage::RunEvent(const QString& procedure, QObject* sender) {
    const QString name = procedure.trimmed();
    if (name.isEmpty()) return;
    if (FForm) {
        FForm->RunEvent(name, sender);
        return;
    }
    TfrxReport* report = Report();
    if (!report) return;
    report->Script().call(name, {jx::script::Value::object(sender)});
}
