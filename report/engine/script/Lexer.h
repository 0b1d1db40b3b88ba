#pragma once
// Tokens of the script language: case-insensitive identifiers and keywords,
// Pascal strings ('it''s', #13#10, #$41), numbers ($FF hex), "quoted names",
// and the comments { }, (* *) and //.
#include "report/engine/script/ScriptError.h"

#include <QString>

namespace jx::script {

enum class Tok : quint8 {
    End, Identifier, Integer, Float, String, QuotedName,
    Plus, Minus, Star, Slash, Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual,
    Assign, LParen, RParen, LBracket, RBracket, Comma, Semicolon, Colon, Dot, DotDot, Caret, At,
    // keywords
    And, Or, Not, Xor, Div, Mod, Shl, Shr, Begin, EndKw, If, Then, Else, While, Do, For, To, Downto,
    Repeat, Until, Var, Const, Procedure, Function, Case, Of, Nil, In,
    Array, Try, Except, Finally, Raise, With,
    // reserved words the language does not support
    Unsupported,
};

struct Token {
    Tok kind = Tok::End;
    int offset = 0;
    int length = 0;
    QString text;      // identifier name, string or quoted-name value, keyword as written
    qint64 integer = 0;
    double real = 0;
};

QString describeToken(const Token& token);

class Lexer {
public:
    explicit Lexer(const Source& source) : source_(source), text_(source.text) {}

    Token next();
    int position() const { return pos_; }
    void setPosition(int position) { pos_ = position; }
    // After a '<' that opens a field or variable reference: the raw text up to
    // the matching '>' (a '>' inside double quotes does not count). The position
    // moves past the '>'.
    QString scanAngleBody(int openOffset);

private:
    [[noreturn]] void fail(int offset, const QString& detail) const;
    void skipBlanksAndComments();
    Token identifier(int start);
    Token number(int start);
    Token string(int start);
    Token quotedName(int start);
    QChar at(int i) const { return i < text_.size() ? text_[i] : QChar(); }

    const Source& source_;
    const QString& text_;
    int pos_ = 0;
};

} // namespace jx::script
