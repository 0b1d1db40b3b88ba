// The writer: byte-exact template texts and their line structure.
#include "report/TemplateText.h"
#include "tests/report/template/GzipReference.h"

#include <QList>
#include <gtest/gtest.h>

#include <set>

using jx::TemplateText::decode;
using jx::TemplateText::encode;
namespace ref = jx::test;

namespace {

std::uint32_t le32At(const QByteArray& b, qsizetype at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Texts packed by Python's zlib (level 6, wbits -15, memLevel 9) around the fixed header.
TEST(TemplateTextWriter, MatchesKnownTexts) {
    EXPECT_EQ(encode(QByteArray()), QByteArray("H4sIAAAAAAAAAAMAAAAAAAAAAAA="));
    EXPECT_EQ(encode(QByteArray("<TfrxReport Version=\"5.6.1\"/>")),
              QByteArray("H4sIAAAAAAAAALMJSSuqCEotyC8qUQhLLSrOzM+zVTLVM9MzVNK3AwDqPOHCHQAAAA=="));
}

struct LengthCase {
    int packedMod57;
    int templateBytes;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << "packed length " << c.packedMod57 << " mod 57, template of about " << c.templateBytes << " bytes";
}

class TemplateTextLength : public testing::TestWithParam<LengthCase> {};

// A template whose packed length has the wanted remainder modulo 57: a base template
// followed by a comment of hex digits, grown until the remainder fits.
QByteArray templateWithPackedRemainder(int remainder, int baseBytes) {
    const QByteArray base = baseBytes > 0 ? ref::templateXml(baseBytes, remainder) : QByteArray();
    QByteArray tail;
    unsigned state = 12345u + static_cast<unsigned>(remainder);
    for (int k = 0; k < 4000; ++k) {
        const QByteArray payload = base + "<!--" + tail + "-->";
        if (ref::gzipMember(payload).size() % 57 == remainder) return payload;
        state = state * 1103515245u + 12345u;
        tail += "0123456789abcdef"[(state >> 16) & 15];
    }
    return {};
}

TEST_P(TemplateTextLength, IsExactAndEndsAsTheLastLineRequires) {
    const auto [remainder, baseBytes] = GetParam();
    const QByteArray payload = templateWithPackedRemainder(remainder, baseBytes);
    ASSERT_FALSE(payload.isEmpty());
    const QByteArray packed = ref::gzipMember(payload);
    ASSERT_EQ(packed.size() % 57, remainder);

    const QByteArray text = encode(payload);
    EXPECT_EQ(text, ref::base64InLines(packed));

    // Full lines of 76 characters, each followed by CR LF; the text ends with CR LF
    // exactly when its last line is full (0, 55 or 56 bytes left over).
    const bool fullLastLine = std::set<int>{0, 55, 56}.count(remainder) > 0;
    EXPECT_EQ(text.endsWith("\r\n"), fullLastLine);
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 77) << "line " << i;
        EXPECT_TRUE(lines[i].endsWith('\r')) << "line " << i;
        EXPECT_EQ(lines[i].indexOf('\r'), 76) << "line " << i;
    }
    const QByteArray& last = lines.last();
    EXPECT_FALSE(last.contains('\r'));
    if (fullLastLine)
        EXPECT_TRUE(last.isEmpty());
    else
        EXPECT_TRUE(last.size() > 0 && last.size() < 76) << last.size();

    // The packed bytes: fixed header, then CRC-32 and length of the template, little-endian.
    const QByteArray bytes = QByteArray::fromBase64(text);
    ASSERT_EQ(bytes.size(), packed.size());
    EXPECT_EQ(bytes.left(10), QByteArray::fromHex("1f8b0800000000000000"));
    EXPECT_EQ(le32At(bytes, bytes.size() - 8), ref::crcOf(payload));
    EXPECT_EQ(le32At(bytes, bytes.size() - 4), static_cast<std::uint32_t>(payload.size()));

    EXPECT_EQ(decode(text), payload);
}

INSTANTIATE_TEST_SUITE_P(Remainders, TemplateTextLength,
                         testing::Values(LengthCase{0, 0}, LengthCase{55, 0}, LengthCase{56, 0},
                                         LengthCase{1, 0}, LengthCase{54, 0}, LengthCase{0, 30000},
                                         LengthCase{55, 30000}, LengthCase{56, 30000}, LengthCase{2, 30000},
                                         LengthCase{28, 30000}, LengthCase{53, 30000}),
                         [](const auto& info) {
                             return "mod" + std::to_string(info.param.packedMod57) + "_" +
                                    std::to_string(info.param.templateBytes);
                         });

TEST(TemplateTextWriter, PacksALargeChineseTemplateExactly) {
    const QByteArray xml = ref::templateXml(600 * 1024, 7);
    const QByteArray text = encode(xml);
    EXPECT_EQ(text, ref::base64InLines(ref::gzipMember(xml)));
    EXPECT_EQ(decode(text), xml);
}

} // namespace
