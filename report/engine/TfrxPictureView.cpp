#include "report/engine/TfrxPictureView.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"

#include <QBuffer>
#include <QFile>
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

std::shared_ptr<const QImage> TfrxPictureView::PrintedImage() const {
    if (FImage.isNull()) return nullptr;
    const bool transparent = Transparent && TransparentColor.isValid();
    const QRgb color = transparent ? TransparentColor.rgb() : 0;
    // Rows showing the same picture share it.
    if (FPrinted.picture && FPrinted.image == FImage.cacheKey() && FPrinted.transparent == transparent &&
        FPrinted.color == color)
        return FPrinted.picture;
    QImage printed = FImage;
    if (transparent) {
        printed = FImage.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < printed.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(printed.scanLine(y));
            for (int x = 0; x < printed.width(); ++x)
                if ((line[x] & RGB_MASK) == (color & RGB_MASK)) line[x] = 0;
        }
    }
    FPrinted = {FImage.cacheKey(), transparent, color, std::make_shared<const QImage>(std::move(printed))};
    return FPrinted.picture;
}

void TfrxPictureView::LoadPictureFromStream(QIODevice& Stream, bool ResetStreamPos) {
    if (ResetStreamPos && !Stream.isSequential()) Stream.seek(0);
    SetPicture(Stream.readAll());
}

void TfrxPictureView::GetData() {
    if (!FileLink.isEmpty()) {
        QFile file(FileLink);
        SetPicture(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        return;
    }
    if (!IsDataField()) return;
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    if (DataSet()->IsBlobField(DataField)) {
        DataSet()->AssignBlobTo(DataField, stream);
        LoadPictureFromStream(stream, true);
        return;
    }
    // The field names a picture on the web server.
    try {
        DataSet()->HttpBlobTo(DataField, Report(), stream);
        stream.seek(0);
        LoadPictureFromStream(stream, true);
    } catch (const std::exception& e) {
        jx::desktop::showMessageBox(jx::messageOf(e), QString(), jx::desktop::Icon::Information);
    }
}
