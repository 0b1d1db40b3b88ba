#pragma once
// Export of prepared pages to a PDF file or to PNG images.
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QString>
#include <QStringList>

namespace jx::engine {

// Writes every page, each at its own paper size, with its texts as text
// (fonts embedded). Throws when there is no page or the file cannot be written.
void ExportToPdf(const TfrxPreviewPages& pages, const QString& fileName, const QString& title = QString());

// Writes one PNG per page into the folder: <baseName>_1.png, <baseName>_2.png
// ...; returns the file paths. Throws when a file cannot be written.
QStringList ExportToPng(const TfrxPreviewPages& pages, const QString& folder, const QString& baseName,
                        double dotsPerInch = 150);

} // namespace jx::engine
