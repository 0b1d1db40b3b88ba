#include "tests/report/template/GzipReference.h"

#include "platform/core/Exception.h"
#include "report/TemplateText.h"

#include <zlib.h>

#include <stdexcept>

namespace jx::test {

QByteArray fixedHeader() { return QByteArray::fromHex("1f8b0800000000000000"); }

QByteArray rawDeflate(const QByteArray& data) {
    z_stream s{};
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = static_cast<uInt>(data.size());
    QByteArray out;
    char chunk[4096];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        s.next_out = reinterpret_cast<Bytef*>(chunk);
        s.avail_out = sizeof chunk;
        rc = deflate(&s, Z_FINISH);
        out.append(chunk, static_cast<qsizetype>(sizeof chunk - s.avail_out));
    }
    deflateEnd(&s);
    return out;
}

QByteArray le32(std::uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(v >> (8 * i));
    return b;
}

std::uint32_t crcOf(const QByteArray& data) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size())));
}

QByteArray gzipMember(const QByteArray& data, const QByteArray& header) {
    return header + rawDeflate(data) + le32(crcOf(data)) + le32(static_cast<std::uint32_t>(data.size()));
}

QByteArray zlibGzipWithHeaderFields(const QByteArray& data) {
    z_stream s{};
    if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    QByteArray extra = "JX\x04\x00" "abcd";
    QByteArray name = "report.fr3";
    QByteArray comment = "saved by the designer";
    gz_header h{};
    h.text = 1;
    h.time = 1700000000;
    h.os = 3;
    h.extra = reinterpret_cast<Bytef*>(extra.data());
    h.extra_len = static_cast<uInt>(extra.size());
    h.name = reinterpret_cast<Bytef*>(name.data());
    h.comment = reinterpret_cast<Bytef*>(comment.data());
    h.hcrc = 1;
    deflateSetHeader(&s, &h);
    QByteArray out(static_cast<qsizetype>(deflateBound(&s, data.size()) + 256), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    if (deflate(&s, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    out.truncate(static_cast<qsizetype>(s.total_out));
    deflateEnd(&s);
    return out;
}

QByteArray base64InLines(const QByteArray& bytes, const QByteArray& lineEnd) {
    const QByteArray flat = bytes.toBase64();
    QByteArray text;
    for (qsizetype at = 0; at < flat.size(); at += 76) {
        const QByteArray line = flat.mid(at, 76);
        text += line;
        if (line.size() == 76) text += lineEnd;
    }
    return text;
}

QByteArray templateXml(int bytes, int seed) {
    static const char* const texts[] = {"客户名称", "合计金额：人民币", "开票日期", "备注：货物已验收",
                                        "第[Page#]页 共[TotalPages#]页", "单位：元", "经办人签字"};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                     "<TfrxReport Version=\"5.6.1\" ScriptLanguage=\"PascalScript\">\r\n"
                     "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\">\r\n";
    unsigned state = 2166136261u ^ static_cast<unsigned>(seed);
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 8) & 0xFFFF;
    };
    for (int band = 0; xml.size() < bytes; ++band) {
        xml += QByteArray("<TfrxMasterData Name=\"MasterData") + QByteArray::number(band) + "\" Top=\"" +
               QByteArray::number(next() % 900) + "\" Height=\"" + QByteArray::number(18 + next() % 20) +
               "\" DataSetName=\"ds" + QByteArray::number(next() % 5) + "\">\r\n";
        for (int memo = 0; memo < 4; ++memo) {
            xml += QByteArray("  <TfrxMemoView Name=\"Memo") + QByteArray::number(band * 4 + memo) + "\" Left=\"" +
                   QByteArray::number(next() % 700) + "\" Width=\"" + QByteArray::number(40 + next() % 200) +
                   "\" Font.Name=\"宋体\" Font.Size=\"" + QByteArray::number(9 + next() % 6) + "\" Text=\"" +
                   texts[next() % 7] + " [ds." + QByteArray::number(next() % 97) + "]\"/>\r\n";
        }
        xml += "</TfrxMasterData>\r\n";
    }
    return xml + "</TfrxReportPage>\r\n</TfrxReport>\r\n";
}

QString decodeFailure(const QByteArray& text) {
    try {
        TemplateText::decode(text);
    } catch (const jx::Exception& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QStringLiteral("<not a jx::Exception: %1>").arg(QString::fromUtf8(e.what()));
    }
    return QStringLiteral("<none>");
}

} // namespace jx::test
