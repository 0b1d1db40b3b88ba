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
