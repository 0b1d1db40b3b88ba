#pragma once
// PascalScript highlighting for the code window: keywords, strings, numbers
// and the three comment forms (//, { }, (* *)); block comments may span
// lines. Every format it applies carries its kind (kKindProperty), so the
// kind of any stretch of text can be read back from the block's layout.
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace jx::engine {

class CodeHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    enum Kind { Plain = 0, Keyword, String, Comment, Number };
    static constexpr int kKindProperty = QTextFormat::UserProperty + 1;

    explicit CodeHighlighter(QTextDocument* document);

    // Whether a word is a keyword of the script language (case ignored).
    static bool IsKeyword(const QString& word);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat FFormats[5];
};

} // namespace jx::engine
