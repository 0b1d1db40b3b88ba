#include "report/engine/script/Lexer.h"

#include <QHash>
#include <cmath>

namespace jx::script {
namespace {

const QHash<QString, Tok>& keywords() {
    static const QHash<QString, Tok> table = [] {
        QHash<QString, Tok> t;
        const struct {
            const char* word;
            Tok kind;
        } list[] = {
            {"and", Tok::And},       {"or", Tok::Or},         {"not", Tok::Not},
            {"xor", Tok::Xor},       {"div", Tok::Div},       {"mod", Tok::Mod},
            {"shl", Tok::Shl},       {"shr", Tok::Shr},       {"begin", Tok::Begin},
            {"end", Tok::EndKw},     {"if", Tok::If},         {"then", Tok::Then},
            {"else", Tok::Else},     {"while", Tok::While},   {"do", Tok::Do},
            {"for", Tok::For},       {"to", Tok::To},         {"downto", Tok::Downto},
            {"repeat", Tok::Repeat}, {"until", Tok::Until},   {"var", Tok::Var},
            {"const", Tok::Const},   {"procedure", Tok::Procedure}, {"function", Tok::Function},
            {"case", Tok::Case},     {"of", Tok::Of},         {"nil", Tok::Nil},
            {"in", Tok::In},         {"array", Tok::Array},   {"try", Tok::Try},
            {"except", Tok::Except}, {"finally", Tok::Finally}, {"with", Tok::With},
            {"raise", Tok::Raise},
            {"uses", Tok::Unsupported},   {"type", Tok::Unsupported},    {"record", Tok::Unsupported},
            {"class", Tok::Unsupported},  {"goto", Tok::Unsupported},    {"label", Tok::Unsupported},
        };
        for (const auto& k : list) t.insert(QString::fromLatin1(k.word), k.kind);
        return t;
    }();
    return table;
}

bool isIdentStart(QChar c) { return c == u'_' || c.isLetter(); }
bool isIdentPart(QChar c) { return c == u'_' || c.isLetterOrNumber(); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(QChar c) { return isDigit(c) || (c.toLower() >= u'a' && c.toLower() <= u'f'); }

} // namespace

QString describeToken(const Token& token) {
    switch (token.kind) {
    case Tok::End: return QStringLiteral("end of text");
    case Tok::String: return QStringLiteral("string constant");
    case Tok::QuotedName: return u'"' + token.text + u'"';
    default: return u'\'' + token.text + u'\'';
    }
}

void Lexer::fail(int offset, const QString& detail) const { throw ScriptError::at(source_, offset, detail); }

void Lexer::skipBlanksAndComments() {
    const int n = int(text_.size());
    while (pos_ < n) {
        const QChar c = text_[pos_];
        if (c.isSpace() || c.unicode() < 32) {
            ++pos_;
        } else if (c == u'{') {
            const int end = int(text_.indexOf(u'}', pos_ + 1));
            if (end < 0) fail(pos_, QStringLiteral("Unterminated comment"));
            pos_ = end + 1;
        } else if (c == u'(' && at(pos_ + 1) == u'*') {
            const int end = int(text_.indexOf(QLatin1String("*)"), pos_ + 2));
            if (end < 0) fail(pos_, QStringLiteral("Unterminated comment"));
            pos_ = end + 2;
        } else if (c == u'/' && at(pos_ + 1) == u'/') {
            while (pos_ < n && text_[pos_] != u'\n') ++pos_;
        } else if (c == u'#' && QStringView(text_).mid(pos_ + 1, 8).compare(QLatin1String("language"), Qt::CaseInsensitive) == 0) {
            // "#language PascalScript": the designer's note of the script's language.
            while (pos_ < n && text_[pos_] != u'\n') ++pos_;
        } else {
            return;
        }
    }
}

Token Lexer::next() {
    skipBlanksAndComments();
    const int start = pos_;
    Token t;
    t.offset = start;
    if (pos_ >= text_.size()) return t;
    const QChar c = text_[pos_];
    if (isIdentStart(c)) return identifier(start);
    if (isDigit(c) || (c == u'$' && isHexDigit(at(pos_ + 1)))) return number(start);
    if (c == u'\'' || c == u'#') return string(start);
    if (c == u'"') return quotedName(start);
    auto single = [&](Tok kind, int length) {
        t.kind = kind;
        t.length = length;
        t.text = text_.mid(start, length);
        pos_ += length;
        return t;
    };
    const QChar d = at(pos_ + 1);
    switch (c.unicode()) {
    case u'+': return single(Tok::Plus, 1);
    case u'-': return single(Tok::Minus, 1);
    case u'*': return single(Tok::Star, 1);
    case u'/': return single(Tok::Slash, 1);
    case u'=': return single(Tok::Equal, 1);
    case u'<':
        if (d == u'>') return single(Tok::NotEqual, 2);
        if (d == u'=') return single(Tok::LessEqual, 2);
        return single(Tok::Less, 1);
    case u'>': return d == u'=' ? single(Tok::GreaterEqual, 2) : single(Tok::Greater, 1);
    case u':': return d == u'=' ? single(Tok::Assign, 2) : single(Tok::Colon, 1);
    case u'(': return single(Tok::LParen, 1);
    case u')': return single(Tok::RParen, 1);
    case u'[': return single(Tok::LBracket, 1);
    case u']': return single(Tok::RBracket, 1);
    case u',': return single(Tok::Comma, 1);
    case u';': return single(Tok::Semicolon, 1);
    case u'.': return d == u'.' ? single(Tok::DotDot, 2) : single(Tok::Dot, 1);
    case u'^': return single(Tok::Caret, 1);
    case u'@': return single(Tok::At, 1);
    default: break;
    }
    fail(start, QStringLiteral("Illegal character '%1'").arg(c));
}

Token Lexer::identifier(int start) {
    int i = start + 1;
    while (i < text_.size() && isIdentPart(text_[i])) ++i;
    // "Page#", "Line#": a '#' that starts no character code belongs to the name.
    if (at(i) == u'#' && !isDigit(at(i + 1)) && at(i + 1) != u'$') ++i;
    Token t;
    t.offset = start;
    t.length = i - start;
    t.text = text_.mid(start, t.length);
    const auto kw = keywords().constFind(t.text.toLower());
    t.kind = kw == keywords().constEnd() ? Tok::Identifier : kw.value();
    pos_ = i;
    return t;
}

Token Lexer::number(int start) {
    Token t;
    t.offset = start;
    int i = start;
    if (text_[i] == u'$') {
        ++i;
        quint64 value = 0;
        bool overflow = false;
        while (i < text_.size() && isHexDigit(text_[i])) {
            if (value >> 60) overflow = true;
            value = value * 16 + quint64(text_[i].isDigit() ? text_[i].unicode() - u'0' : text_[i].toLower().unicode() - u'a' + 10);
            ++i;
        }
        if (overflow) fail(start, QStringLiteral("Integer constant too large"));
        t.kind = Tok::Integer;
        t.integer = qint64(value);
    } else {
        while (i < text_.size() && isDigit(text_[i])) ++i;
        bool real = false;
        if (at(i) == u'.' && isDigit(at(i + 1))) {
            real = true;
            ++i;
            while (i < text_.size() && isDigit(text_[i])) ++i;
        }
        if ((at(i) == u'e' || at(i) == u'E') &&
            (isDigit(at(i + 1)) || ((at(i + 1) == u'+' || at(i + 1) == u'-') && isDigit(at(i + 2))))) {
            real = true;
            i += 2;
            while (i < text_.size() && isDigit(text_[i])) ++i;
        }
        const QString digits = text_.mid(start, i - start);
        bool ok = false;
        if (!real) {
            t.integer = digits.toLongLong(&ok);
            t.kind = Tok::Integer;
        }
        if (real || !ok) { // integers beyond 64 bits become reals
            t.real = digits.toDouble(&ok);
            t.kind = Tok::Float;
            if (!ok || !std::isfinite(t.real)) fail(start, QStringLiteral("Invalid number '%1'").arg(digits));
        }
    }
    if (isIdentStart(at(i))) fail(i, QStringLiteral("Invalid number '%1'").arg(text_.mid(start, i - start + 1)));
    t.length = i - start;
    t.text = text_.mid(start, t.length);
    pos_ = i;
    return t;
}

Token Lexer::string(int start) {
    Token t;
    t.kind = Tok::String;
    t.offset = start;
    int i = start;
    while (i < text_.size() && (text_[i] == u'\'' || text_[i] == u'#')) {
        if (text_[i] == u'\'') {
            ++i;
            for (;;) {
                if (i >= text_.size() || text_[i] == u'\n' || text_[i] == u'\r')
                    fail(start, QStringLiteral("Unterminated string"));
                if (text_[i] == u'\'') {
                    if (at(i + 1) == u'\'') {
                        t.text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.text += text_[i++];
            }
        } else {
            const int codeStart = i++;
            quint32 code = 0;
            int digits = 0;
            if (at(i) == u'$') {
                ++i;
                while (i < text_.size() && isHexDigit(text_[i]) && digits < 8) {
                    code = code * 16 + quint32(isDigit(text_[i]) ? text_[i].unicode() - u'0' : text_[i].toLower().unicode() - u'a' + 10);
                    ++i, ++digits;
                }
            } else {
                while (i < text_.size() && isDigit(text_[i]) && digits < 8) {
                    code = code * 10 + quint32(text_[i].unicode() - u'0');
                    ++i, ++digits;
                }
            }
            if (digits == 0 || code > 0x10FFFF) fail(codeStart, QStringLiteral("Invalid character code"));
            const char32_t c32 = code;
            t.text += QString::fromUcs4(&c32, 1);
        }
    }
    t.length = i - start;
    pos_ = i;
    return t;
}

Token Lexer::quotedName(int start) {
    Token t;
    t.kind = Tok::QuotedName;
    t.offset = start;
    int i = start + 1;
    for (;;) {
        if (i >= text_.size()) fail(start, QStringLiteral("Unterminated quoted name"));
        if (text_[i] == u'"') {
            if (at(i + 1) == u'"') {
                t.text += u'"';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        t.text += text_[i++];
    }
    t.length = i - start;
    pos_ = i;
    return t;
}

QString Lexer::scanAngleBody(int openOffset) {
    int i = openOffset + 1;
    bool quoted = false;
    while (i < text_.size()) {
        const QChar c = text_[i];
        if (c == u'"') quoted = !quoted;
        else if (c == u'>' && !quoted) {
            pos_ = i + 1;
            return text_.mid(openOffset + 1, i - openOffset - 1);
        }
        ++i;
    }
    fail(openOffset, QStringLiteral("Missing '>' after '<'"));
}

} // namespace jx::script
