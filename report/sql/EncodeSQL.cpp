#include "report/sql/EncodeSQL.h"

#include <QByteArray>

namespace jx {

QString EncodeSQL(const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

} // namespace jx
