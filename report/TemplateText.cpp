#include "report/TemplateText.h"

#include "platform/core/Exception.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

namespace jx::TemplateText {
namespace {

using Byte = unsigned char;

// The fixed member header: no flags, modification time 0, extra flags 0, OS byte 0.
constexpr Byte kHeader[10] = {0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 0};
constexpr std::size_t kTrailerSize = 8;

constexpr Byte kFlagHeaderCrc = 0x02;
constexpr Byte kFlagExtra = 0x04;
constexpr Byte kFlagName = 0x08;
constexpr Byte kFlagComment = 0x10;
constexpr Byte kFlagReserved = 0xE0;

constexpr int kLineChars = 76;
constexpr int kLineBytes = kLineChars / 4 * 3; // 57

// Deflate never expands data by more than this factor (258 bytes per 2-bit code).
constexpr std::uint64_t kMaxInflateRatio = 1032;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Decode table: 0..63 for the alphabet, kSkip for every other character,
// kPad for "=", which ends the data.
constexpr Byte kSkip = 0x40;
constexpr Byte kPad = 0x80;

constexpr std::array<Byte, 256> makeDecodeTable() {
    std::array<Byte, 256> table{};
    for (auto& v : table) v = kSkip;
    for (int i = 0; i < 64; ++i) table[static_cast<Byte>(kAlphabet[i])] = static_cast<Byte>(i);
    table[static_cast<Byte>('=')] = kPad;
    return table;
}
constexpr std::array<Byte, 256> kDecode = makeDecodeTable();

// Every reader failure carries zlib's own text for damaged data.
[[noreturn]] void failData() { throw jx::Exception(QString::fromLatin1(zError(Z_DATA_ERROR))); }

[[noreturn]] void failZlib(int code) { throw jx::Exception(QString::fromLatin1(zError(code))); }

void putLe32(Byte* p, std::uint32_t v) {
    p[0] = static_cast<Byte>(v);
    p[1] = static_cast<Byte>(v >> 8);
    p[2] = static_cast<Byte>(v >> 16);
    p[3] = static_cast<Byte>(v >> 24);
}

std::uint32_t getLe32(const Byte* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

struct DeflateStream {
    z_stream s{};
    DeflateStream() {
        const int rc = deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        if (rc != Z_OK) failZlib(rc);
    }
    ~DeflateStream() { deflateEnd(&s); }
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;
};

struct InflateStream {
    z_stream s{};
    InflateStream() {
        const int rc = inflateInit2(&s, -15);
        if (rc != Z_OK) failZlib(rc);
    }
    ~InflateStream() { inflateEnd(&s); }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
};

// The whole gzip member: fixed header, raw deflate data, CRC-32 and length.
QByteArray gzipMember(const QByteArray& data) {
    DeflateStream z;
    const auto inSize = static_cast<std::size_t>(data.size());
    const std::size_t bound = deflateBound(&z.s, static_cast<uLong>(inSize));
    QByteArray out(static_cast<qsizetype>(sizeof kHeader + bound + kTrailerSize), Qt::Uninitialized);
    auto* base = reinterpret_cast<Byte*>(out.data());
    std::memcpy(base, kHeader, sizeof kHeader);

    // One Z_FINISH call with a bound-sized output; the loop only splits inputs over 4 GiB.
    auto* in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    std::size_t inLeft = inSize;
    z.s.next_out = base + sizeof kHeader;
    std::size_t outLeft = bound;
    int rc = Z_OK;
    do {
        const auto inChunk = static_cast<uInt>(std::min<std::size_t>(inLeft, UINT_MAX));
        const auto outChunk = static_cast<uInt>(std::min<std::size_t>(outLeft, UINT_MAX));
        z.s.next_in = in;
        z.s.avail_in = inChunk;
        z.s.avail_out = outChunk;
        rc = deflate(&z.s, inChunk == inLeft ? Z_FINISH : Z_NO_FLUSH);
        const std::size_t used = inChunk - z.s.avail_in;
        in += used;
        inLeft -= used;
        outLeft -= outChunk - z.s.avail_out;
    } while (rc == Z_OK);
    if (rc != Z_STREAM_END) failZlib(rc);

    const std::size_t deflated = bound - outLeft;
    Byte* trailer = base + sizeof kHeader + deflated;
    putLe32(trailer, static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(data.constData()), inSize)));
    putLe32(trailer + 4, static_cast<std::uint32_t>(inSize));
    out.truncate(static_cast<qsizetype>(sizeof kHeader + deflated + kTrailerSize));
    return out;
}

inline char* encodeGroup(char* o, const Byte* p) {
    const std::uint32_t v = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = kAlphabet[(v >> 6) & 63];
    o[3] = kAlphabet[v & 63];
    return o + 4;
}

// Base64 in lines of 76 characters; CR LF after every full line, the last one included.
QByteArray base64Lines(const QByteArray& bytes) {
    const auto n = static_cast<std::size_t>(bytes.size());
    const std::size_t chars = (n + 2) / 3 * 4;
    const std::size_t size = chars + chars / kLineChars * 2;
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    char* o = out.data();
    const auto* p = reinterpret_cast<const Byte*>(bytes.constData());
    const Byte* end = p + n;

    while (static_cast<std::size_t>(end - p) >= kLineBytes) {
        for (int g = 0; g < kLineBytes / 3; ++g, p += 3) o = encodeGroup(o, p);
        *o++ = '\r';
        *o++ = '\n';
    }
    while (end - p >= 3) {
        o = encodeGroup(o, p);
        p += 3;
    }
    if (end - p > 0) {
        const Byte tail[3] = {p[0], end - p > 1 ? p[1] : Byte(0), 0};
        encodeGroup(o, tail);
        if (end - p == 1) o[2] = '=';
        o[3] = '=';
        o += 4;
    }
    // 55 or 56 bytes left still make a line of 76 characters through the padding.
    if (chars % kLineChars == 0 && chars > 0 && n % kLineBytes != 0) {
        *o++ = '\r';
        *o++ = '\n';
    }
    Q_ASSERT(o == out.data() + size);
    return out;
}

// Lenient Base64: characters outside the alphabet are skipped, "=" ends the data.
QByteArray base64Bytes(const QByteArray& text) {
    const auto n = static_cast<std::size_t>(text.size());
    QByteArray out(static_cast<qsizetype>(n / 4 * 3 + 3), Qt::Uninitialized);
    auto* o = reinterpret_cast<Byte*>(out.data());
    const auto* s = reinterpret_cast<const Byte*>(text.constData());
    std::size_t i = 0;
    std::uint32_t acc = 0;
    int have = 0;
    while (i < n) {
        // Whole groups of four alphabet characters go straight through.
        if (have == 0) {
            while (i + 4 <= n) {
                const Byte a = kDecode[s[i]], b = kDecode[s[i + 1]], c = kDecode[s[i + 2]], d = kDecode[s[i + 3]];
                if ((a | b | c | d) & (kSkip | kPad)) break;
                const std::uint32_t v = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 | d;
                o[0] = static_cast<Byte>(v >> 16);
                o[1] = static_cast<Byte>(v >> 8);
                o[2] = static_cast<Byte>(v);
                o += 3;
                i += 4;
            }
            if (i >= n) break;
        }
        const Byte v = kDecode[s[i++]];
        if (v == kSkip) continue;
        if (v == kPad) break;
        acc = acc << 6 | v;
        if (++have == 4) {
            o[0] = static_cast<Byte>(acc >> 16);
            o[1] = static_cast<Byte>(acc >> 8);
            o[2] = static_cast<Byte>(acc);
            o += 3;
            acc = 0;
            have = 0;
        }
    }
    // A final partial group: two characters give one byte, three give two; one is nothing.
    if (have == 2) {
        *o++ = static_cast<Byte>(acc >> 4);
    } else if (have == 3) {
        *o++ = static_cast<Byte>(acc >> 10);
        *o++ = static_cast<Byte>(acc >> 2);
    }
    out.truncate(static_cast<qsizetype>(reinterpret_cast<char*>(o) - out.data()));
    return out;
}

// Offset of the deflate data after a header with any of the optional fields.
std::size_t parseHeader(const Byte* p, std::size_t n) {
    if (n < sizeof kHeader || p[0] != 0x1F || p[1] != 0x8B || p[2] != 0x08) failData();
    const Byte flags = p[3];
    if (flags & kFlagReserved) failData();
    std::size_t at = sizeof kHeader;
    if (flags & kFlagExtra) {
        if (n - at < 2) failData();
        const std::size_t len = std::size_t(p[at]) | std::size_t(p[at + 1]) << 8;
        at += 2;
        if (n - at < len) failData();
        at += len;
    }
    for (const Byte flag : {kFlagName, kFlagComment}) {
        if (!(flags & flag)) continue;
        const void* zero = std::memchr(p + at, 0, n - at);
        if (!zero) failData();
        at = static_cast<std::size_t>(static_cast<const Byte*>(zero) - p) + 1;
    }
    if (flags & kFlagHeaderCrc) {
        if (n - at < 2) failData();
        const auto expected = static_cast<std::uint32_t>(p[at] | p[at + 1] << 8);
        if ((crc32_z(0, p, at) & 0xFFFF) != expected) failData();
        at += 2;
    }
    return at;
}

} // namespace

QByteArray encode(const QByteArray& templateBytes) {
    return base64Lines(gzipMember(templateBytes));
}

QByteArray decode(const QByteArray& text, std::uint64_t maxUnpackedBytes) {
    const QByteArray packed = base64Bytes(text);
    const auto* p = reinterpret_cast<const Byte*>(packed.constData());
    const auto n = static_cast<std::size_t>(packed.size());
    const std::size_t start = parseHeader(p, n);
    if (n - start < kTrailerSize) failData();

    // Deflate data of this size cannot expand any further, and nothing beyond the cap is kept.
    const std::uint64_t limit = std::min(std::uint64_t(n - start) * kMaxInflateRatio, maxUnpackedBytes);
    // The stored length at the end sizes the output so one inflate call does it all;
    // it is only a hint here, the trailer is checked where the deflate data ends.
    const std::uint32_t hint = getLe32(p + n - 4);
    std::uint64_t capacity = hint <= limit ? hint : std::min<std::uint64_t>(limit, std::uint64_t(n) * 4);
    // One spare byte, so a complete stream never ends on a full buffer.
    QByteArray out(static_cast<qsizetype>(capacity + 1), Qt::Uninitialized);

    InflateStream z;
    const Byte* in = p + start;
    std::size_t inLeft = n - start;
    z.s.next_out = reinterpret_cast<Bytef*>(out.data());
    z.s.avail_out = static_cast<uInt>(std::min<std::uint64_t>(capacity + 1, UINT_MAX));
    for (;;) {
        if (z.s.avail_in == 0 && inLeft > 0) {
            z.s.next_in = const_cast<Bytef*>(in);
            z.s.avail_in = static_cast<uInt>(std::min<std::size_t>(inLeft, UINT_MAX));
            in += z.s.avail_in;
            inLeft -= z.s.avail_in;
        }
        if (z.s.avail_out == 0) {
            const std::uint64_t written = z.s.total_out;
            if (written > limit) failData();
            if (written == std::uint64_t(out.size())) {
                capacity = std::min<std::uint64_t>(std::max<std::uint64_t>(written * 2, 1u << 16), limit + 1);
                out.resize(static_cast<qsizetype>(capacity));
            }
            z.s.next_out = reinterpret_cast<Bytef*>(out.data()) + written;
            z.s.avail_out = static_cast<uInt>(std::min<std::uint64_t>(out.size() - written, UINT_MAX));
        }
        const int rc = inflate(&z.s, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) break;
        if (rc != Z_OK) failData(); // damaged or cut short
    }
    // The buffer holds one byte past the cap: a stream ending on it is too large.
    if (z.s.total_out > limit) failData();

    // The trailer follows the deflate data; bytes after the member are ignored.
    const std::size_t end = start + z.s.total_in;
    if (n - end < kTrailerSize) failData();
    const std::uint64_t size = z.s.total_out;
    if (getLe32(p + end + 4) != static_cast<std::uint32_t>(size)) failData();
    if (crc32_z(0, reinterpret_cast<const Bytef*>(out.constData()), size) != getLe32(p + end)) failData();
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

} // namespace jx::TemplateText
