#pragma once
// The code window's editing field: monospace text with a gutter that shows
// the line numbers of the visible lines.
#include <QPlainTextEdit>

namespace jx::engine {

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeEditor(QWidget* parent = nullptr);
    ~CodeEditor() override;

    // Width in pixels the gutter needs for the current number of lines.
    int GutterWidth() const;
    QWidget& Gutter() const { return *FGutter; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CodeGutter;
    void paintGutter(QPaintEvent* event);
    void updateGutterWidth();
    void updateGutter(const QRect& rect, int dy);

    QWidget* FGutter = nullptr;
};

} // namespace jx::engine
