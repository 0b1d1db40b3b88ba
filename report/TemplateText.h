#pragma once
// The template text: Base64 (76-character lines, CR LF after every full line)
// of a one-member gzip stream of the engine's template.
#include <QByteArray>

namespace jx::TemplateText {

// Packs the engine's template bytes; byte for byte the text the server stores.
QByteArray encode(const QByteArray& templateBytes);

// Unpacks a template text. Characters outside the Base64 alphabet are skipped and
// "=" padding ends the Base64 data; the header may carry the optional extra, name,
// comment and header-CRC fields; bytes after the gzip member are ignored. A text
// that does not unpack throws jx::Exception("data error").
QByteArray decode(const QByteArray& text);

} // namespace jx::TemplateText
