#pragma once
// Saving a scanned picture: its file name, pixel format and file type.
#include <QDateTime>
#include <QImage>
#include <QString>
#include <optional>

namespace jx::jxinterface {

enum class ScanFileType { Png = 0, Bmp = 1, Jpg = 2 };

// The pixel formats of the dialog's first list, by item index 0..7:
// device, 1, 4, 8, 15, 16, 24 and 32 bits per pixel.
QImage ConvertScanPixels(const QImage& picture, int pixelFormatIndex);

// The user's temporary folder + "SCAN" + yyyyMMddHHmmss + the type's extension.
QString ScanFilePath(const QDateTime& localTime, ScanFileType type);

// Writes the picture; JPEG is baseline with quality 90. Throws jx::Exception
// when the file cannot be written.
void SaveScanFile(const QImage& picture, const QString& path, ScanFileType type);

} // namespace jx::jxinterface
