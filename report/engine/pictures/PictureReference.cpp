#include "report/engine/pictures/PictureReference.h"

#include "report/engine/data/BlankText.h"

#include <algorithm>

namespace jx::pictures {

QString pictureValue(const QString& fieldText) {
    QString value = data::trimBlanks(fieldText).toString();
    value.remove(u',');
    return value;
}

QString pictureBase(const QString& imagePath) { return data::trimBlanks(imagePath).toString(); }

QString pictureFileName(const QString& value) {
    QString path = value;
    path.replace(u'/', u'\\');
    const qsizetype last = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u':'));
    return path.mid(last + 1);
}

bool isCacheFileName(const QString& fileName) {
    if (fileName.isEmpty() || fileName == u"." || fileName == u"..") return false;
    return !fileName.contains(QChar(u'\0')) && !fileName.contains(u'/') && !fileName.contains(u'\\');
}

} // namespace jx::pictures
