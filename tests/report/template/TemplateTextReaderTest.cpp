// The lenient reader: texts from other writers load; damaged texts fail with "data error".
#include "report/TemplateText.h"
#include "tests/report/template/GzipReference.h"

#include <gtest/gtest.h>

#include <functional>

using jx::TemplateText::decode;
namespace ref = jx::test;

namespace {

const QByteArray& sampleTemplate() {
    static const QByteArray xml = ref::templateXml(20000, 3);
    return xml;
}

// The unpacked template, or the failure text, so one bad row does not hide the others.
QByteArray decodedOrFailure(const QByteArray& text) {
    try {
        return decode(text);
    } catch (const std::exception& e) {
        return QByteArray("failed: ") + e.what();
    }
}

struct TextVariant {
    const char* name;
    std::function<QByteArray(const QByteArray& packed)> text;
};

TEST(TemplateTextReader, SkipsEverythingOutsideTheAlphabet) {
    const QByteArray packed = ref::gzipMember(sampleTemplate());
    const TextVariant variants[] = {
        {"CR LF", [](const QByteArray& p) { return ref::base64InLines(p); }},
        {"LF only", [](const QByteArray& p) { return ref::base64InLines(p, "\n"); }},
        {"CR only", [](const QByteArray& p) { return ref::base64InLines(p, "\r"); }},
        {"no line ends", [](const QByteArray& p) { return p.toBase64(); }},
        {"64-character lines", [](const QByteArray& p) {
             QByteArray flat = p.toBase64(), text;
             for (qsizetype at = 0; at < flat.size(); at += 64) text += flat.mid(at, 64) + "\r\n";
             return text;
         }},
        {"blanks, tabs and other bytes between characters", [](const QByteArray& p) {
             const QByteArray flat = p.toBase64();
             QByteArray text = " \t";
             for (qsizetype i = 0; i < flat.size(); ++i) {
                 text += flat[i];
                 if (i % 7 == 3) text += " \t";
                 if (i % 11 == 5) text += QByteArray("\0\xff*.-_", 6);
             }
             return text + " \r\n\r\n";
         }},
    };
    for (const auto& v : variants) {
        const QByteArray text = v.text(packed);
        EXPECT_TRUE(decodedOrFailure(text) == sampleTemplate()) << v.name << ": " << decodedOrFailure(text).left(40).data();
    }
}

// The optional header fields, each alone and all together, with their flag bits.
QByteArray headerWith(unsigned char flags) {
    QByteArray h = QByteArray::fromHex("1f8b08");
    h += static_cast<char>(flags);
    h += QByteArray::fromHex("00f1536502" "03"); // modification time, extra flags 2, OS 3 (Unix)
    if (flags & 0x04) h += QByteArray::fromHex("0600") + QByteArray("JX\x02\x00ok", 6);
    if (flags & 0x08) h += QByteArray("模板.fr3") + '\0';
    if (flags & 0x10) h += QByteArray("designer comment") + '\0';
    if (flags & 0x02) h += ref::le32(ref::crcOf(h)).left(2);
    return h;
}

TEST(TemplateTextReader, AcceptsTheOptionalHeaderFields) {
    const struct {
        const char* name;
        unsigned char flags;
    } cases[] = {{"FTEXT", 0x01},     {"FHCRC", 0x02},    {"FEXTRA", 0x04},
                 {"FNAME", 0x08},     {"FCOMMENT", 0x10}, {"all", 0x1F}};
    for (const auto& c : cases) {
        const QByteArray member = ref::gzipMember(sampleTemplate(), headerWith(c.flags));
        EXPECT_TRUE(decodedOrFailure(ref::base64InLines(member)) == sampleTemplate()) << c.name;
    }
    // zlib's own gzip writer with extra, name, comment and header CRC.
    const QByteArray zlibMember = ref::zlibGzipWithHeaderFields(sampleTemplate());
    ASSERT_EQ(static_cast<unsigned char>(zlibMember[3]), 0x1F); // text, header CRC, extra, name, comment
    EXPECT_TRUE(decodedOrFailure(ref::base64InLines(zlibMember)) == sampleTemplate());
}

TEST(TemplateTextReader, IgnoresBytesAfterTheMember) {
    // A large, highly packable template whose stored length is not at the text's end.
    const QByteArray big = QByteArray(1 << 20, 'x') + sampleTemplate();
    const QByteArray member = ref::gzipMember(big);
    const QByteArray tails[] = {QByteArray(8, '\xff'), QByteArray(8, '\0'), QByteArray("\x01", 1),
                                ref::gzipMember("another template")};
    for (const auto& tail : tails)
        EXPECT_TRUE(decodedOrFailure(ref::base64InLines(member + tail)) == big) << tail.toHex().toStdString();
}

// A member whose deflate data starts with the invalid block type 3.
QByteArray fixedHeaderAndInvalidBlock() {
    return ref::fixedHeader() + QByteArray::fromHex("07000000") + ref::le32(0) + ref::le32(0);
}

TEST(TemplateTextReader, EndsAtThePadding) {
    QByteArray payload = sampleTemplate();
    while (ref::gzipMember(payload).size() % 3 == 0) payload += ' ';
    const QByteArray text = ref::base64InLines(ref::gzipMember(payload));
    ASSERT_TRUE(text.endsWith('='));
    EXPECT_TRUE(decodedOrFailure(text + "\r\nH4sIAAAAAAAAAAMAAAAAAAAAAAA=\r\n") == payload);
}

QByteArray changed(QByteArray bytes, qsizetype at, char value) {
    if (at < 0) at += bytes.size();
    bytes[at] = value;
    return bytes;
}

TEST(TemplateTextReader, FailsWithDataErrorOnTextsThatDoNotUnpack) {
    const QByteArray payload = sampleTemplate();
    const QByteArray member = ref::gzipMember(payload);
    const QByteArray deflated = ref::rawDeflate(payload);
    const qsizetype crcAt = member.size() - 8;
    const qsizetype lenAt = member.size() - 4;
    auto flipped = [](QByteArray b, qsizetype at) {
        b[at] = static_cast<char>(b[at] ^ 0x01);
        return b;
    };
    QByteArray badHeaderCrc = ref::gzipMember(payload, headerWith(0x0A));
    badHeaderCrc = flipped(badHeaderCrc, 10 + QByteArray("模板.fr3").size() + 1);

    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"empty text", QByteArray()},
        {"line ends only", "\r\n\r\n"},
        {"no alphabet character", "这不是模板！"},
        {"plain XML", ref::base64InLines(payload)},
        {"plain text that happens to be Base64", "TemplateText"},
        {"zlib stream instead of gzip", ref::base64InLines(QByteArray::fromHex("789c") + deflated)},
        {"wrong magic", ref::base64InLines(changed(member, 1, '\x8c'))},
        {"method other than deflate", ref::base64InLines(changed(member, 2, '\x07'))},
        {"reserved flag 0x20", ref::base64InLines(changed(member, 3, '\x20'))},
        {"reserved flag 0x40", ref::base64InLines(changed(member, 3, '\x40'))},
        {"reserved flag 0x80", ref::base64InLines(changed(member, 3, '\x80'))},
        {"bad CRC", ref::base64InLines(flipped(member, crcAt))},
        {"bad length", ref::base64InLines(flipped(member, lenAt))},
        {"length larger than the data can hold", ref::base64InLines(member.left(lenAt) + ref::le32(0xFFFFFFFF))},
        {"bad header CRC", ref::base64InLines(badHeaderCrc)},
        {"damaged deflate data", ref::base64InLines(fixedHeaderAndInvalidBlock())},
        {"a byte changed inside the deflate data", ref::base64InLines(flipped(member, 10 + deflated.size() / 2))},
        {"header only", ref::base64InLines(member.left(10))},
        {"header cut short", ref::base64InLines(member.left(6))},
        {"deflate data cut short", ref::base64InLines(member.left(10 + deflated.size() / 2))},
        {"trailer missing", ref::base64InLines(member.left(10 + deflated.size()))},
        {"trailer cut short", ref::base64InLines(member.left(member.size() - 3))},
        {"extra field longer than the text", ref::base64InLines(QByteArray::fromHex("1f8b0804000000000000ffff") + ref::gzipMember("x").mid(10))},
        {"name without its end", ref::base64InLines(QByteArray::fromHex("1f8b0808000000000000") + "report.fr3")},
    };
    for (const auto& c : cases) EXPECT_EQ(ref::decodeFailure(c.text).toStdString(), "data error") << c.name;
}

} // namespace
