#include "report/engine/output/PdfExport.h"

#include "platform/core/Exception.h"
#include "report/engine/output/PageLayoutOf.h"
#include "report/engine/output/PageRenderer.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace jx::engine {

void ExportToPdf(const TfrxPreviewPages& pages, const QString& fileName, const QString& title) {
    if (pages.Count() == 0) throw jx::Exception(QStringLiteral("报表没有可导出的页"));
    QPdfWriter writer(fileName);
    writer.setCreator(QStringLiteral("JxPrint"));
    writer.setTitle(title);
    writer.setPageLayout(PageLayoutOf(pages.Page(0)));
    const double k = writer.resolution() / 25.4;
    QPainter painter;
    if (!painter.begin(&writer)) throw jx::Exception(QStringLiteral("无法写入文件 %1").arg(fileName));
    for (int i = 0; i < pages.Count(); ++i) {
        if (i > 0) {
            writer.setPageLayout(PageLayoutOf(pages.Page(i)));
            writer.newPage();
        }
        DrawPreparedPage(painter, pages.Page(i), k, RenderTarget::Output);
    }
    if (!painter.end() || !QFile::exists(fileName))
        throw jx::Exception(QStringLiteral("无法写入文件 %1").arg(fileName));
}

QStringList ExportToPng(const TfrxPreviewPages& pages, const QString& folder, const QString& baseName,
                        double dotsPerInch) {
    QStringList files;
    const QDir dir(folder);
    for (int i = 0; i < pages.Count(); ++i) {
        const QString path = dir.filePath(QStringLiteral("%1_%2.png").arg(baseName).arg(i + 1));
        const QImage image = RenderPageImage(pages.Page(i), dotsPerInch, RenderTarget::Output);
        if (!image.save(path, "PNG")) throw jx::Exception(QStringLiteral("无法写入文件 %1").arg(path));
        files << path;
    }
    return files;
}

} // namespace jx::engine
