// STUB: replaced by the memo editor's implementation.
#include "report/engine/designer/TfrxMemoEditorForm.h"

#include "report/engine/TfrxMemoView.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace jx::engine {
TfrxMemoEditorForm::TfrxMemoEditorForm(QWidget* owner) : QDialog(owner) {
    FEditor = new QPlainTextEdit(this);
    (new QVBoxLayout(this))->addWidget(FEditor);
}
TfrxMemoEditorForm::~TfrxMemoEditorForm() = default;
void TfrxMemoEditorForm::SetMemoView(TfrxMemoView* memo) { FMemoView = memo; }
QString TfrxMemoEditorForm::Text() const { return FEditor->toPlainText(); }
void TfrxMemoEditorForm::SetText(const QString& text) { FEditor->setPlainText(text); }
void TfrxMemoEditorForm::showEvent(QShowEvent* event) {
    if (FMemoView) SetText(FMemoView->Text());
    QDialog::showEvent(event);
}
} // namespace jx::engine
