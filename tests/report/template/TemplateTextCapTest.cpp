// The unpacking cap: a small text that unpacks to far more than any template
// fails with "data error" once the cap is reached, without unpacking the rest.
#include "report/TemplateText.h"
#include "tests/report/template/GzipReference.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

using jx::TemplateText::decode;
namespace ref = jx::test;

namespace {

// A valid gzip member of `size` zero bytes, deflated in pieces so the zeros
// never sit in memory whole.
QByteArray zeroBomb(std::uint64_t size) {
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray packed = ref::fixedHeader();
    QByteArray out(1 << 16, Qt::Uninitialized);
    uLong crc = crc32(0, nullptr, 0);
    for (std::uint64_t left = size;;) {
        const auto piece = static_cast<uInt>(std::min<std::uint64_t>(left, zeros.size()));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(zeros.constData()), piece);
        left -= piece;
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        s.avail_in = piece;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        do {
            s.next_out = reinterpret_cast<Bytef*>(out.data());
            s.avail_out = static_cast<uInt>(out.size());
            rc = deflate(&s, flush);
            packed.append(out.constData(), out.size() - s.avail_out);
        } while (s.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        if (left == 0) break;
    }
    deflateEnd(&s);
    return packed + ref::le32(static_cast<std::uint32_t>(crc)) + ref::le32(static_cast<std::uint32_t>(size));
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QString failureOf(const QByteArray& text, std::uint64_t cap) {
    try {
        decode(text, cap);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<none>");
}

TEST(TemplateTextCap, TemplatesUpToTheCapUnpackAndLargerOnesFail) {
    const QByteArray xml = ref::templateXml(50000, 7);
    const QByteArray text = ref::base64InLines(ref::gzipMember(xml));
    const std::uint64_t size = static_cast<std::uint64_t>(xml.size());
    EXPECT_EQ(decode(text, size), xml);
    EXPECT_EQ(decode(text, size + 1), xml);
    EXPECT_EQ(failureOf(text, size - 1), QStringLiteral("data error"));
    EXPECT_EQ(failureOf(text, 1000), QStringLiteral("data error"));
}

TEST(TemplateTextCap, ABombStopsAtTheDefaultCapWithoutUnpackingWhole) {
    // A quarter of a gigabyte of zeros packs to about a quarter of a megabyte.
    const std::uint64_t unpacked = 256ull * 1024 * 1024;
    const QByteArray text = ref::base64InLines(zeroBomb(unpacked));
    ASSERT_LT(text.size(), 2 * 1024 * 1024);

    const long before = peakResidentKiB();
    EXPECT_EQ(failureOf(text, jx::TemplateText::kDefaultMaxUnpackedBytes), QStringLiteral("data error"));
    // At most the cap and one smaller buffer being copied into it were held.
    const long grownMiB = (peakResidentKiB() - before) / 1024;
    EXPECT_LT(grownMiB, long(jx::TemplateText::kDefaultMaxUnpackedBytes / (1024 * 1024)) * 2);

    // The same member is sound: with room for it, it unpacks.
    EXPECT_EQ(decode(text, unpacked).size(), qsizetype(unpacked));
}

} // namespace
