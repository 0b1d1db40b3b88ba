#include "report/engine/pictures/PictureFetch.h"

#include "platform/core/Exception.h"
#include "report/engine/data/BlankText.h"
#include "report/engine/pictures/IPictureDownloader.h"
#include "report/engine/pictures/PictureCache.h"
#include "report/engine/pictures/PictureReference.h"

#include <QBuffer>

namespace jx::pictures {
namespace {

// One download, with its copy kept in the cache when it succeeded. The bytes
// go to Obj only when the attempt has completed, so a repeat starts afresh.
void downloadOnce(IPictureDownloader& downloader, const QString& base, const QString& value,
                  const PictureCache* cache, const QString& fileName, QIODevice& Obj) {
    QByteArray bytes;
    bool arrived = false;
    {
        QBuffer received(&bytes);
        received.open(QIODevice::WriteOnly);
        arrived = downloader.SendStream(base, value, received);
    }
    if (arrived && cache) cache->store(fileName, bytes);
    Obj.write(bytes);
}

} // namespace

void fetchPicture(const QString& fieldText, IPictureDownloader& downloader, QIODevice& Obj) {
    const QString value = pictureValue(fieldText);
    const QString base = pictureBase(downloader.ImagePath());
    const QString fileName = pictureFileName(value);
    if (data::isBlank(value) || base.isEmpty()) return;

    // A name without a last segment (or "." / "..") would point at the folder
    // itself or above it: such pictures are shown but never cached.
    const PictureCache cache(downloader.SetImagePath());
    const PictureCache* usedCache = cache.enabled() && isCacheFileName(fileName) ? &cache : nullptr;
    if (usedCache) {
        if (const auto cached = usedCache->load(fileName)) {
            Obj.write(*cached);
            return;
        }
    }

    try {
        downloadOnce(downloader, base, value, usedCache, fileName, Obj);
    } catch (const std::exception&) {
        try {
            downloadOnce(downloader, base, value, usedCache, fileName, Obj);
        } catch (const std::exception& e) {
            throw Exception(QStringLiteral("下载图片出错！") + messageOf(e));
        }
    }
}

} // namespace jx::pictures
