#pragma once
// Fetching the picture that a data field's text names: from the local cache
// when it holds a copy, otherwise from the web server, keeping a copy.
#include <QString>

class IPictureDownloader;
class QIODevice;

namespace jx::pictures {

// Writes the picture fieldText names into Obj. An empty name or an empty base
// URL fetches nothing. A download that fails is reported by the downloader
// and leaves in Obj what arrived; nothing is cached then. When the copy
// cannot be written to the cache, download and copy are repeated once (Obj
// gets the bytes of the repeat only); when that fails too, throws
// jx::Exception "下载图片出错！" followed by the failure's text.
void fetchPicture(const QString& fieldText, IPictureDownloader& downloader, QIODevice& Obj);

} // namespace jx::pictures
