// STUB: replaced by the code window's implementation.
#include "report/engine/designer/CodeWindow.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace jx::engine {
struct CodeWindow::Impl {
    QPlainTextEdit* editor = nullptr;
};
CodeWindow::CodeWindow(QWidget* parent) : QWidget(parent), FImpl(std::make_unique<Impl>()) {
    FImpl->editor = new QPlainTextEdit(this);
    (new QVBoxLayout(this))->addWidget(FImpl->editor);
    connect(FImpl->editor, &QPlainTextEdit::textChanged, this, &CodeWindow::scriptEdited);
}
CodeWindow::~CodeWindow() = default;
QString CodeWindow::ScriptText() const { return FImpl->editor->toPlainText(); }
void CodeWindow::SetScriptText(const QString& text) {
    const QSignalBlocker block(FImpl->editor);
    FImpl->editor->setPlainText(text);
}
QPlainTextEdit& CodeWindow::Editor() const { return *FImpl->editor; }
} // namespace jx::engine
