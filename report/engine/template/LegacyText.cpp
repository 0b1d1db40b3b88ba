#include "report/engine/template/LegacyText.h"

#include "platform/core/Exception.h"

#include <cerrno>
#include <iconv.h>
#include <memory>

namespace jx::engine {

namespace {

class Iconv {
public:
    explicit Iconv(const QByteArray& from) : FHandle(iconv_open("UTF-8", from.constData())) {
        if (FHandle == reinterpret_cast<iconv_t>(-1))
            throw jx::Exception(QStringLiteral("不认识的代码页 %1").arg(QString::fromLatin1(from)));
    }
    ~Iconv() { iconv_close(FHandle); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Bytes that do not decode become U+FFFD, one per byte.
    QByteArray toUtf8(const char* data, qsizetype size) {
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        QByteArray out;
        char buffer[4096];
        char* in = const_cast<char*>(data);
        size_t left = size_t(size);
        while (left > 0) {
            char* o = buffer;
            size_t room = sizeof buffer;
            const size_t r = iconv(FHandle, &in, &left, &o, &room);
            out.append(buffer, o - buffer);
            if (r == size_t(-1) && errno != E2BIG) {
                out.append("\xEF\xBF\xBD");
                ++in;
                --left;
                iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t FHandle;
};

} // namespace

bool isValidUtf8(const char* data, qsizetype size) {
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int n = 0;
        unsigned int cp = 0;
        if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07;
        else return false;
        if (i + n >= size) return false;
        for (int k = 1; k <= n; ++k) {
            const unsigned char t = s[i + k];
            if ((t & 0xC0) != 0x80) return false;
            cp = cp << 6 | (t & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

QString templateText(const QByteArray& file, const QByteArray& codePage, int* legacyValues) {
    if (legacyValues) *legacyValues = 0;
    if (isValidUtf8(file.constData(), file.size())) return QString::fromUtf8(file);
    Iconv legacy(codePage);
    QByteArray out;
    out.reserve(file.size() + file.size() / 4);
    const char* p = file.constData();
    const qsizetype n = file.size();
    qsizetype i = 0;
    // Appends a stretch of the file, read in the code page when it is no
    // valid UTF-8. The markup itself is ASCII in every code page we read.
    auto take = [&](qsizetype from, qsizetype to) {
        if (to <= from) return;
        if (isValidUtf8(p + from, to - from)) {
            out.append(p + from, to - from);
        } else {
            out.append(legacy.toUtf8(p + from, to - from));
            if (legacyValues) ++*legacyValues;
        }
    };
    auto skipPast = [&](const char* end) {
        const qsizetype at = file.indexOf(end, i);
        const qsizetype to = at < 0 ? n : at + qsizetype(qstrlen(end));
        take(i, to);
        i = to;
    };
    while (i < n) {
        if (p[i] != '<') {
            qsizetype j = i;
            while (j < n && p[j] != '<') ++j;
            take(i, j);
            i = j;
            continue;
        }
        if (file.mid(i, 4) == "<!--") {
            skipPast("-->");
            continue;
        }
        if (file.mid(i, 2) == "<?" || file.mid(i, 2) == "<!") {
            skipPast(">");
            continue;
        }
        // A tag: names and blanks as they are, quoted values one by one.
        qsizetype j = i;
        while (j < n && p[j] != '>') {
            if (p[j] == '"' || p[j] == '\'') {
                const char quote = p[j];
                out.append(p + i, j + 1 - i);
                qsizetype k = j + 1;
                while (k < n && p[k] != quote) ++k;
                take(j + 1, k);
                i = k;
                j = k;
                if (k < n) {
                    out.append(quote);
                    i = k + 1;
                    j = k + 1;
                }
                continue;
            }
            ++j;
        }
        const qsizetype to = j < n ? j + 1 : n;
        take(i, to);
        i = to;
    }
    return QString::fromUtf8(out);
}

} // namespace jx::engine
