#include "report/exchange/UrlEncoding.h"

namespace jx::exchange {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void appendEscape(QByteArray& out, unsigned char byte) {
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

bool keptInQueryValue(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case '@': case '!': case '$': case '\'': case '(': case ')': case '*': case '-': case '.': case '_':
        return true;
    default:
        return false;
    }
}

bool unfitForUrl(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return true;
    switch (c) {
    case '#': case '<': case '>': case '"': case '\\': case '^': case '`': case '{': case '|': case '}':
        return true;
    default:
        return false;
    }
}

} // namespace

QString urlEncode(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (keptInQueryValue(c))
            out += ch;
        else if (c == ' ')
            out += '+';
        else
            appendEscape(out, c);
    }
    return QString::fromLatin1(out);
}

QByteArray requestUrl(const QString& url) {
    const QByteArray utf8 = url.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (unfitForUrl(c))
            appendEscape(out, c);
        else
            out += ch;
    }
    return out;
}

} // namespace jx::exchange
