#include "service/requests/UnparsedMasking.h"

#include "service/requests/RequestMasking.h"

#include <array>

namespace jx::service {

namespace {

bool isSpace(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }
bool isPunctuation(QChar c) {
    return c == QLatin1Char(',') || c == QLatin1Char(':') || c == QLatin1Char('{') || c == QLatin1Char('}') ||
           c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('=');
}
bool sameWord(QStringView word, const char* name) { return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The end of a quoted text starting at `start` (its closing quote, or the
// end of the text when it is cut off).
qsizetype quotedEnd(const QString& text, qsizetype start) {
    const QChar quote = text[start];
    qsizetype i = start + 1;
    while (i < text.size() && text[i] != quote) i += text[i] == QLatin1Char('\\') ? 2 : 1;
    return std::min(i, text.size());
}

// The end of a bare word or value: up to a separator.
qsizetype bareEnd(const QString& text, qsizetype start, bool value) {
    qsizetype i = start;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char(',') || c == QLatin1Char('}') || c == QLatin1Char(']') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            break;
        if (!value && (isSpace(c) || isPunctuation(c) || isQuote(c))) break;
        ++i;
    }
    // A bare value ends before trailing blanks.
    while (i > start && isSpace(text[i - 1])) --i;
    return i;
}

// Which member the scan is inside: values below it are masked.
struct Scope {
    int depth = -1;  // bracket depth the member's value opened at; -1: none
    bool inside(int current) const { return depth >= 0 && current > depth; }
};

} // namespace

bool IsSecretKey(QStringView key) {
    static constexpr std::array kWords{"cookie", "token", "password", "session", "authorization"};
    if (sameWord(key, "value")) return true;
    for (const char* word : kWords)
        if (key.contains(QLatin1String(word), Qt::CaseInsensitive)) return true;
    return false;
}

QString MaskQueryValues(const QString& url) {
    const qsizetype query = url.indexOf(QLatin1Char('?'));
    if (query < 0) return url;
    QString masked = url.left(query + 1);
    qsizetype i = query + 1;
    while (i <= url.size()) {
        qsizetype end = url.indexOf(QLatin1Char('&'), i);
        if (end < 0) end = url.size();
        const QStringView pair = QStringView(url).mid(i, end - i);
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals < 0 || equals + 1 == pair.size()) masked += pair;
        else {
            masked += pair.left(equals + 1);
            masked += kMaskedValue;
        }
        if (end < url.size()) masked += QLatin1Char('&');
        i = end + 1;
    }
    return masked;
}

namespace {

// One key or value of the text: quoted (its quotes included, the closing one
// missing when the text is cut off) or bare.
struct Token {
    qsizetype start = 0;
    qsizetype end = 0;
    bool quoted = false;
    bool closed = false;
};

Token readToken(const QString& text, qsizetype start, bool value) {
    Token token{start, start, isQuote(text[start]), false};
    if (token.quoted) {
        const qsizetype close = quotedEnd(text, start);
        token.closed = close < text.size();
        token.end = token.closed ? close + 1 : text.size();
    } else {
        token.end = std::max(bareEnd(text, start, value), start + 1);
    }
    return token;
}

QStringView contentOf(const QString& text, const Token& t) {
    if (!t.quoted) return QStringView(text).mid(t.start, t.end - t.start);
    const qsizetype from = t.start + 1;
    return QStringView(text).mid(from, (t.closed ? t.end - 1 : t.end) - from);
}

} // namespace

QString MaskUnparsedText(const QString& text) {
    QString out;
    out.reserve(text.size());
    int depth = 0;
    Scope headers;
    Scope parameters;
    QString pendingKey;  // the key whose value comes next, when it opens brackets

    const auto masked = [&](QStringView key) {
        if (sameWord(key, "name")) return false;
        return IsSecretKey(key) || headers.inside(depth) || parameters.inside(depth);
    };
    const auto writeValue = [&](const Token& t, QStringView key) {
        const QStringView content = contentOf(text, t);
        const QChar quote = t.quoted ? text[t.start] : QChar();
        if (content.isEmpty()) {
            out += QStringView(text).mid(t.start, t.end - t.start);
        } else if (sameWord(key, "servicepath")) {
            if (t.quoted) out += quote;
            out += MaskQueryValues(content.toString());
            if (t.closed) out += quote;
        } else if (masked(key)) {
            // A cut-off secret gets its closing quote after the mask.
            if (t.quoted) out += quote;
            out += kMaskedValue;
            if (t.quoted) out += quote;
        } else {
            out += QStringView(text).mid(t.start, t.end - t.start);
        }
    };

    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            if (sameWord(pendingKey, "headers") && headers.depth < 0) headers.depth = depth;
            if (sameWord(pendingKey, "parameters") && parameters.depth < 0) parameters.depth = depth;
            pendingKey.clear();
            ++depth;
            out += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('}') || c == QLatin1Char(']')) {
            if (depth > 0) --depth;
            if (headers.depth >= depth) headers.depth = -1;
            if (parameters.depth >= depth) parameters.depth = -1;
            out += c;
            ++i;
            continue;
        }
        if (isSpace(c) || isPunctuation(c)) {
            out += c;
            ++i;
            continue;
        }
        pendingKey.clear();

        // A token is a key when a colon (or an equals sign) follows it.
        const Token token = readToken(text, i, false);
        qsizetype next = token.end;
        while (next < text.size() && isSpace(text[next])) ++next;
        const bool isKey = next < text.size() && (text[next] == QLatin1Char(':') || text[next] == QLatin1Char('='));
        if (!isKey) {
            writeValue(token, QStringView());  // an array element
            i = token.end;
            continue;
        }
        const QString key = contentOf(text, token).toString();
        out += QStringView(text).mid(i, next + 1 - i);
        i = next + 1;
        while (i < text.size() && isSpace(text[i])) out += text[i++];
        if (i >= text.size()) break;
        if (text[i] == QLatin1Char('{') || text[i] == QLatin1Char('[')) {
            pendingKey = key;  // a member of its own: its values are read on
            continue;
        }
        if (isPunctuation(text[i])) continue;
        const Token value = readToken(text, i, true);
        writeValue(value, key);
        i = value.end;
    }
    return out;
}

} // namespace jx::service
