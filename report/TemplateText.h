#pragma once
// The template text: Base64 (76-character lines, CR LF after every full line)
// of a one-member gzip stream of the engine's template.
#include <QByteArray>

#include <cstdint>

namespace jx::TemplateText {

// Unpacked templates larger than this are refused: a small packed text could
// otherwise unpack to gigabytes.
constexpr std::uint64_t kDefaultMaxUnpackedBytes = 128ull * 1024 * 1024;

// Packs the engine's template bytes; byte for byte the text the server stores.
QByteArray encode(const QByteArray& templateBytes);

// Unpacks a template text. Characters outside the Base64 alphabet are skipped and
// "=" padding ends the Base64 data; the header may carry the optional extra, name,
// comment and header-CRC fields; bytes after the gzip member are ignored. A text
// that does not unpack, or unpacks to more than maxUnpackedBytes, throws
// jx::Exception("data error"); unpacking stops at the cap.
QByteArray decode(const QByteArray& text, std::uint64_t maxUnpackedBytes = kDefaultMaxUnpackedBytes);

} // namespace jx::TemplateText
