#include "report/engine/designer/TfrxMemoEditorForm.h"

#include "report/engine/TfrxMemoView.h"
#include "report/engine/designer/InspectorExpressionBox.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jx::engine {

TfrxMemoEditorForm::TfrxMemoEditorForm(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("编辑文本"));
    setModal(true);
    resize(520, 360);

    FEditor = new QPlainTextEdit(this);
    FEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* expressions = new InspectorExpressionBox(*FEditor, this);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(expressions);
    layout->addWidget(FEditor, 1);
    layout->addWidget(buttons);
    FEditor->setFocus();
}

TfrxMemoEditorForm::~TfrxMemoEditorForm() = default;

void TfrxMemoEditorForm::SetMemoView(TfrxMemoView* memo) { FMemoView = memo; }

// Memo texts keep Windows line breaks.
QString TfrxMemoEditorForm::Text() const {
    return FEditor->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void TfrxMemoEditorForm::SetText(const QString& text) { FEditor->setPlainText(text); }

void TfrxMemoEditorForm::showEvent(QShowEvent* event) {
    if (FMemoView) {
        SetText(FMemoView->Text());
        if (auto* box = findChild<InspectorExpressionBox*>()) box->SetReport(FMemoView->Report());
    }
    QDialog::showEvent(event);
}

} // namespace jx::engine
