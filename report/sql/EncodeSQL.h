#pragma once
// How server SQL travels in the body of db.openDatasetfromSQL.
#include <QString>

namespace jx {

// Base64 (standard alphabet, "=" padding) of the text's UTF-8 bytes, without
// a byte-order mark and in one line however long.
QString EncodeSQL(const QString& text);

} // namespace jx
