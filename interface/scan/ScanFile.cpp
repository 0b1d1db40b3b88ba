#include "interface/scan/ScanFile.h"

#include "platform/core/Exception.h"

#include <QDir>
#include <QImageWriter>

namespace jx::jxinterface {
namespace {

// The 16 colours of a four-bit bitmap's default palette.
QList<QRgb> fourBitPalette() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
            qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

} // namespace

QImage ConvertScanPixels(const QImage& picture, int pixelFormatIndex) {
    switch (pixelFormatIndex) {
    case 1: return picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    case 2: return picture.convertToFormat(QImage::Format_Indexed8, fourBitPalette(), Qt::ThresholdDither);
    case 3: return picture.convertToFormat(QImage::Format_Indexed8);
    case 4: return picture.convertToFormat(QImage::Format_RGB555);
    case 5: return picture.convertToFormat(QImage::Format_RGB16);
    case 6: return picture.convertToFormat(QImage::Format_RGB888);
    case 7: return picture.convertToFormat(QImage::Format_RGB32);
    default: return picture;  // as the device gave it
    }
}

QString ScanFilePath(const QDateTime& localTime, ScanFileType type) {
    static const char* const extensions[] = {".png", ".bmp", ".jpg"};
    return QDir::tempPath() + QLatin1Char('/') + QStringLiteral("SCAN") +
           localTime.toString(QStringLiteral("yyyyMMddHHmmss")) +
           QLatin1String(extensions[static_cast<int>(type)]);
}

void SaveScanFile(const QImage& picture, const QString& path, ScanFileType type) {
    QImageWriter writer(path);
    switch (type) {
    case ScanFileType::Png: writer.setFormat("png"); break;
    case ScanFileType::Bmp: writer.setFormat("bmp"); break;
    case ScanFileType::Jpg:
        writer.setFormat("jpeg");
        writer.setQuality(90);
        writer.setProgressiveScanWrite(false);
        writer.setOptimizedWrite(false);
        break;
    }
    if (!writer.write(picture))
        throw Exception(QStringLiteral("Cannot save the scan %1: %2").arg(QDir::toNativeSeparators(path), writer.errorString()));
}

} // namespace jx::jxinterface
