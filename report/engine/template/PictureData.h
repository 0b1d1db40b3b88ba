#pragma once
// Pictures in the template file ("Picture.PropData"): hexadecimal text of
// the Windows picture stream, a "Data" item holding the picture class name
// ("TPngImage", "TJPEGImage", "TBitmap" ...) and the picture file. We keep
// the picture file's bytes.
#include <QByteArray>
#include <QString>
#include <optional>

namespace jx::engine {

// Bytes of hexadecimal text (blanks and line breaks between digit pairs
// allowed); nullopt for anything else.
std::optional<QByteArray> bytesFromHex(const QString& text);
QString hexOf(const QByteArray& bytes);

// The picture file inside a picture stream: the bytes from the first
// PNG, JPEG, BMP or GIF signature to the end of the stream's data item;
// empty when there is none (metafiles and the like).
QByteArray pictureFromStream(const QByteArray& stream);
// The picture stream of a picture file (empty for empty bytes).
QByteArray streamOfPicture(const QByteArray& picture);

} // namespace jx::engine
