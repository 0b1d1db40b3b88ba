#pragma once
// The code window: the report's script text with PascalScript highlighting
// and line numbers.
#include <QWidget>
#include <memory>

class QPlainTextEdit;

namespace jx::engine {

class CodeHighlighter;

class CodeWindow : public QWidget {
    Q_OBJECT
public:
    explicit CodeWindow(QWidget* parent = nullptr);
    ~CodeWindow() override;

    QString ScriptText() const;
    void SetScriptText(const QString& text);
    QPlainTextEdit& Editor() const;
    CodeHighlighter& Highlighter() const;

signals:
    // The user changed the text.
    void scriptEdited();

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

} // namespace jx::engine
