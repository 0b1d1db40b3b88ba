/*
 * Gives the script editor a fixed-width, non-wrapping font and a line-number gutter, a child
 * widget over the viewport's left margin. The margin is re-reserved whenever the line count
 * changes. The editor's updateRequest scrolls or repaints the matching strip of the gutter, and
 * resizeEvent keeps the gutter the height of the contents rect. The gutter's paint events come
 * back to paintGutter, which draws the numbers of the visible blocks.
 */
#include "report/engine/designer/CodeEditor.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

namespace jx::engine {

// Paints the line numbers beside the editor's viewport.
class CodeGutter : public QWidget {
public:
    explicit CodeGutter(CodeEditor& editor) : QWidget(&editor), FEditor(editor) {}
    QSize sizeHint() const override { return {FEditor.GutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { FEditor.paintGutter(event); }

private:
    CodeEditor& FEditor;
};

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2);

    // The gutter is a child of the editor, so Qt deletes it along with the editor.
    FGutter = new CodeGutter(*this);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateGutterWidth(); });
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::updateGutter);
    updateGutterWidth();
}

CodeEditor::~CodeEditor() = default;

int CodeEditor::GutterWidth() const {
    int digits = 1;
    // Counts the decimal digits of the line count: 1234 lines give 4. An empty document counts as
    // one line.
    for (int lines = qMax(1, blockCount()); lines >= 10; lines /= 10) ++digits;
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(digits, 3);
}

void CodeEditor::updateGutterWidth() { setViewportMargins(GutterWidth(), 0, 0, 0); }

void CodeEditor::updateGutter(const QRect& rect, int dy) {
    // On a scroll the gutter's pixels shift by the same amount. Otherwise only the strip the
    // editor repaints is redrawn.
    if (dy != 0) FGutter->scroll(0, dy);
    else FGutter->update(0, rect.y(), FGutter->width(), rect.height());
    if (rect.contains(viewport()->rect())) updateGutterWidth();
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect inner = contentsRect();
    FGutter->setGeometry(QRect(inner.left(), inner.top(), GutterWidth(), inner.height()));
}

void CodeEditor::paintGutter(QPaintEvent* event) {
    QPainter painter(FGutter);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(font());

    QTextBlock block = firstVisibleBlock();
    // Adding contentOffset maps block geometry into viewport pixels, so the numbers follow
    // scrolled text.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    const int lineHeight = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            // Right-aligned, 4 pixels short of the gutter's edge. Block numbers start at 0, hence
            // the +1.
            painter.drawText(0, top, FGutter->width() - 4, lineHeight, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

} // namespace jx::engine
