// The code window: PascalScript highlighting read back from the document's
// layout, the script text round trip, and which changes count as edits.
#include "report/engine/designer/CodeHighlighter.h"
#include "report/engine/designer/CodeWindow.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

using jx::engine::CodeHighlighter;
using jx::engine::CodeWindow;
using Kind = CodeHighlighter::Kind;

namespace {

// The highlighting kind of one character of a line.
Kind kindAt(const QTextDocument& document, int line, int column) {
    // Reads the format ranges on the block's layout. The kind is stored as an integer property on
    // each range's format.
    const QTextBlock block = document.findBlockByNumber(line);
    // The first range that covers column decides the kind. A column in no range counts as Plain.
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (column >= range.start && column < range.start + range.length)
            return Kind(range.format.property(CodeHighlighter::kKindProperty).toInt());
    }
    return CodeHighlighter::Plain;
}

// Every character of the first occurrence of text on line must have kind.
struct Span {
    int line;
    QString text;  // first occurrence in that line
    Kind kind;
};

struct HighlightCase {
    const char* name;
    QString script;
    std::vector<Span> spans;
};

class CodeWindowHighlight : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(CodeWindowHighlight, GivesEveryStretchItsKind) {
    CodeWindow window;
    window.SetScriptText(GetParam().script);
    const QTextDocument& document = *window.Editor().document();
    for (const Span& span : GetParam().spans) {
        const QString line = document.findBlockByNumber(span.line).text();
        // Only the first occurrence is checked. Each span's text must therefore appear before any
        // look-alike, such as "x" at column 0 in Numbers.
        const int start = int(line.indexOf(span.text));
        ASSERT_GE(start, 0) << span.text.toStdString();
        for (int column = start; column < start + span.text.size(); ++column) {
            EXPECT_EQ(kindAt(document, span.line, column), span.kind)
                << "line " << span.line << " \"" << span.text.toStdString() << "\" column " << column;
        }
    }
}

// One-letter aliases for the kinds keep the case table short.
const Kind K = CodeHighlighter::Keyword, S = CodeHighlighter::String, C = CodeHighlighter::Comment,
           N = CodeHighlighter::Number, P = CodeHighlighter::Plain;

// Strings: a doubled quote stays inside the string, and an unclosed quote runs to the line end.
// Comment markers inside strings are not comments, and quotes inside comments are not strings. A
// brace comment ends only at "}" and a paren comment only at "*)", and both may span lines.
// Keywords ignore case but must stand as whole words.
const std::vector<HighlightCase> kHighlightCases = {
        HighlightCase{"Keywords",
                      QStringLiteral("procedure Page1OnBeforePrint(Sender: TfrxComponent);\nvar i: Integer;\nbegin\n"
                                     "  for i := 1 to 10 do if i > 5 then x := i else y := i;\n"
                                     "  while a do repeat b until c;\nend;"),
                      {{0, "procedure", K}, {0, "Page1OnBeforePrint", P}, {1, "var", K}, {1, "Integer", P},
                       {2, "begin", K}, {3, "for", K}, {3, "to", K}, {3, "do", K}, {3, "if", K},
                       {3, "then", K}, {3, "else", K}, {3, "10", N}, {4, "while", K}, {4, "repeat", K},
                       {4, "until", K}, {5, "end", K}}},
        HighlightCase{"KeywordsIgnoreCaseButNotPartsOfWords",
                      QStringLiteral("BEGIN Begin beginning endif _end end1"),
                      {{0, "BEGIN", K}, {0, "Begin", K}, {0, "beginning", P}, {0, "endif", P}, {0, "_end", P},
                       {0, "end1", P}}},
        HighlightCase{"Strings", QStringLiteral("s := 'it''s begin // {x}'; t := 'open"),
                      {{0, "'it''s begin // {x}'", S}, {0, "t := ", P}, {0, "'open", S}}},
        HighlightCase{"LineComments", QStringLiteral("x := 1; // begin 'y'\nend"),
                      {{0, "x := ", P}, {0, "// begin 'y'", C}, {1, "end", K}}},
        HighlightCase{"BlockComments", QStringLiteral("{ begin } end (* if *) then"),
                      {{0, "{ begin }", C}, {0, "end", K}, {0, "(* if *)", C}, {0, "then", K}}},
        HighlightCase{"BraceCommentsSpanLines", QStringLiteral("a { one\nbegin two\nthree } begin\nend"),
                      {{0, "a", P}, {0, "{ one", C}, {1, "begin two", C}, {2, "three }", C}, {2, "begin", K},
                       {3, "end", K}}},
        HighlightCase{"ParenCommentsSpanLines", QStringLiteral("(* one }\nbegin *) end\n'(*' begin"),
                      {{0, "(* one }", C}, {1, "begin *)", C}, {1, "end", K}, {2, "'(*'", S}, {2, "begin", K}}},
        HighlightCase{"Numbers", QStringLiteral("x := 3.14 + $1F + 42;"),
                      {{0, "3.14", N}, {0, "$1F", N}, {0, "42", N}, {0, "x", P}}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, CodeWindowHighlight, ::testing::ValuesIn(kHighlightCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodeWindow, TheScriptTextComesBackAsItWasSet) {
    CodeWindow window;
    const QString script = QStringLiteral("begin\n  ShowMessage('你好');\n\n  { 注释 }\nend.\n");
    window.SetScriptText(script);
    EXPECT_EQ(window.ScriptText(), script);
    // An empty text comes back empty.
    window.SetScriptText(QString());
    EXPECT_EQ(window.ScriptText(), QString());
}

TEST(CodeWindow, OnlyTheUsersChangesAreEdits) {
    CodeWindow window;
    QSignalSpy edited(&window, &CodeWindow::scriptEdited);

    // Setting the text and re-highlighting change the document but must emit no scriptEdited.
    // processEvents lets a delayed emission be counted too.
    window.SetScriptText(QStringLiteral("begin\nend."));
    window.Highlighter().rehighlight();
    QCoreApplication::processEvents();
    EXPECT_EQ(edited.count(), 0);

    QPlainTextEdit& editor = window.Editor();
    editor.moveCursor(QTextCursor::End);
    // Two typed characters count as two edits. The text shows they went after "end.".
    QTest::keyClicks(&editor, QStringLiteral(" x"));
    EXPECT_EQ(window.ScriptText(), QStringLiteral("begin\nend. x"));
    EXPECT_EQ(edited.count(), 2);

    // Ctrl+Z changes the text through the editor, so it must add at least one more edit.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);  // undo is the user's change too
    EXPECT_GT(edited.count(), 2);
    EXPECT_NE(window.ScriptText(), QStringLiteral("begin\nend. x"));

    // Moving around changes nothing.
    const int before = int(edited.count());
    // Moving the cursor with keys must emit nothing.
    QTest::keyClick(&editor, Qt::Key_Home);
    QTest::keyClick(&editor, Qt::Key_Down);
    EXPECT_EQ(edited.count(), before);
}

TEST(CodeWindow, TheGutterMakesRoomForTheLineNumbers) {
    CodeWindow window;
    window.resize(600, 400);
    QPlainTextEdit& editor = window.Editor();
    window.SetScriptText(QStringLiteral("begin\nend."));
    // The viewport's left edge is where the gutter ends, so it must be positive even for two
    // lines.
    const int narrow = editor.viewport()->geometry().left();
    EXPECT_GT(narrow, 0);

    QStringList lines;
    // 12000 lines need five digits for the last line number.
    for (int i = 0; i < 12000; ++i) lines << QStringLiteral("x := %1;").arg(i);
    window.SetScriptText(lines.join(QLatin1Char('\n')));
    EXPECT_GT(editor.viewport()->geometry().left(), narrow);  // five digits need more room than three
}

TEST(CodeWindow, UsesAFixedPitchFont) {
    CodeWindow window;
    const QFontMetrics metrics(window.Editor().font());
    // In a fixed-pitch font "i" and "W" advance equally; in a proportional font they differ.
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
}

} // namespace
