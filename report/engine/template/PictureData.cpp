#include "report/engine/template/PictureData.h"

#include "report/engine/TfrxPictureView.h"

#include <QtEndian>

namespace jx::engine {

namespace {

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// The bytes of a "Data" binary item ("\x04Data", 0x0A, 32-bit length),
// or the whole stream when it is not one.
QByteArray dataItem(const QByteArray& stream) {
    static const QByteArray head("\x04" "Data" "\x0A", 6);
    if (!stream.startsWith(head) || stream.size() < 10) return stream;
    const quint32 length = qFromLittleEndian<quint32>(stream.constData() + 6);
    return stream.mid(10, qMin<qsizetype>(length, stream.size() - 10));
}

qsizetype signatureAt(const QByteArray& bytes) {
    static const QByteArray signatures[] = {QByteArray("\x89PNG", 4), QByteArray("\xFF\xD8\xFF", 3),
                                            QByteArray("GIF8"), QByteArray("BM")};
    qsizetype best = -1;
    for (const QByteArray& s : signatures) {
        const qsizetype at = bytes.indexOf(s);
        if (at >= 0 && (best < 0 || at < best)) best = at;
    }
    return best;
}

} // namespace

std::optional<QByteArray> bytesFromHex(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    int high = -1;
    for (const QChar ch : text) {
        if (ch.isSpace()) {
            if (high >= 0) return std::nullopt;
            continue;
        }
        const int d = hexDigit(ch.unicode());
        if (d < 0) return std::nullopt;
        if (high < 0) {
            high = d;
        } else {
            bytes.push_back(char(high << 4 | d));
            high = -1;
        }
    }
    if (high >= 0) return std::nullopt;
    return bytes;
}

QString hexOf(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

QByteArray pictureFromStream(const QByteArray& stream) {
    const QByteArray data = dataItem(stream);
    // The class name comes first (a length byte and the name); a bitmap or
    // JPEG class then writes the length of the file before it.
    qsizetype from = 0;
    if (!data.isEmpty()) {
        const int nameLength = quint8(data[0]);
        if (nameLength > 0 && nameLength < 64 && data.size() > nameLength &&
            data.mid(1, nameLength).startsWith('T'))
            from = 1 + nameLength;
    }
    const QByteArray rest = data.mid(from);
    const qsizetype at = signatureAt(rest.left(8));
    if (at < 0) return {};
    return rest.mid(at);
}

QByteArray streamOfPicture(const QByteArray& picture) {
    if (picture.isEmpty()) return {};
    const QString format = TfrxPictureView::DetectFormat(picture);
    QByteArray className = "TPngImage";
    bool lengthFirst = false;
    if (format == QLatin1String("JPEG")) {
        className = "TJPEGImage";
        lengthFirst = true;
    } else if (format == QLatin1String("BMP")) {
        className = "TBitmap";
        lengthFirst = true;
    } else if (format == QLatin1String("GIF")) {
        className = "TGIFImage";
    }
    QByteArray data;
    data.append(char(className.size())).append(className);
    if (lengthFirst) {
        char length[4];
        qToLittleEndian<quint32>(quint32(picture.size()), length);
        data.append(length, 4);
    }
    data.append(picture);
    QByteArray stream("\x04" "Data" "\x0A", 6);
    char length[4];
    qToLittleEndian<quint32>(quint32(data.size()), length);
    stream.append(length, 4).append(data).append('\0');
    return stream;
}

} // namespace jx::engine
