#include "report/engine/TfrxPictureView.h"

#include <QIODevice>

TfrxPictureView::TfrxPictureView(QObject* owner) : TfrxView(owner) {}
TfrxPictureView::~TfrxPictureView() = default;

QString TfrxPictureView::DetectFormat(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) return QStringLiteral("PNG");
    if (bytes.startsWith("\xFF\xD8\xFF")) return QStringLiteral("JPEG");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return QStringLiteral("GIF");
    if (bytes.startsWith("BM") && bytes.size() >= 26) return QStringLiteral("BMP");
    return {};
}

void TfrxPictureView::SetPicture(const QByteArray& bytes) {
    const QString format = DetectFormat(bytes);
    QImage image;
    if (!format.isEmpty()) image.loadFromData(bytes, format.toLatin1().constData());
    if (image.isNull()) {
        FPicture.clear();
        FImage = QImage();
        FFormat.clear();
        return;
    }
    FPicture = bytes;
    FImage = std::move(image);
    FFormat = format;
}

void TfrxPictureView::LoadPictureFromStream(QIODevice& Stream, bool ResetStreamPos) {
    if (ResetStreamPos && !Stream.isSequential()) Stream.seek(0);
    SetPicture(Stream.readAll());
}
