#pragma once
// Builds template texts straight from zlib and Qt, so the codec is checked
// against bytes it did not make itself.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace jx::test {

// The fixed member header the writer emits.
QByteArray fixedHeader();

// Raw deflate: default level, 32 KiB window, memory level 9, default strategy.
QByteArray rawDeflate(const QByteArray& data);

QByteArray le32(std::uint32_t v);
std::uint32_t crcOf(const QByteArray& data);

// header + raw deflate + CRC-32 + length.
QByteArray gzipMember(const QByteArray& data, const QByteArray& header = fixedHeader());

// A member written by zlib's own gzip wrapper with the optional header fields
// (extra, name, comment, header CRC).
QByteArray zlibGzipWithHeaderFields(const QByteArray& data);

// Base64 from Qt, cut into 76-character lines, each full line ended by CR LF.
QByteArray base64InLines(const QByteArray& bytes, const QByteArray& lineEnd = "\r\n");

// Report-template XML of roughly `bytes` bytes; `seed` varies its content.
QByteArray templateXml(int bytes, int seed = 0);

// The message of the jx::Exception that decoding throws, or "<none>".
QString decodeFailure(const QByteArray& text);

} // namespace jx::test
