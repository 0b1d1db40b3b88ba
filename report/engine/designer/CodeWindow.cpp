/*
 * Puts a CodeEditor in a margin-free layout with a CodeHighlighter on its document. Content
 * changes of the document become scriptEdited, except while SetScriptText is loading text, which
 * it marks with the loading flag.
 */
#include "report/engine/designer/CodeWindow.h"

#include "report/engine/designer/CodeEditor.h"
#include "report/engine/designer/CodeHighlighter.h"

#include <QVBoxLayout>

namespace jx::engine {

struct CodeWindow::Impl {
    CodeEditor* editor = nullptr;
    CodeHighlighter* highlighter = nullptr;
    bool loading = false;
};

CodeWindow::CodeWindow(QWidget* parent) : QWidget(parent), FImpl(std::make_unique<Impl>()) {
    FImpl->editor = new CodeEditor(this);
    FImpl->highlighter = new CodeHighlighter(FImpl->editor->document());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FImpl->editor);
    // Only changes of the text count: re-highlighting changes formats, and
    // loading a script is no edit.
    connect(FImpl->editor->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        // Changes that report no characters removed or added do not count as edits.
        if (!FImpl->loading && (removed != 0 || added != 0)) emit scriptEdited();
    });
}

CodeWindow::~CodeWindow() = default;

QString CodeWindow::ScriptText() const { return FImpl->editor->toPlainText(); }

void CodeWindow::SetScriptText(const QString& text) {
    // The flag stays raised only for the duration of setPlainText, so the change signals of a load
    // emit nothing.
    FImpl->loading = true;
    FImpl->editor->setPlainText(text);
    FImpl->loading = false;
}

QPlainTextEdit& CodeWindow::Editor() const { return *FImpl->editor; }

CodeHighlighter& CodeWindow::Highlighter() const { return *FImpl->highlighter; }

} // namespace jx::engine
