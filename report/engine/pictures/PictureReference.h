#pragma once
// How a data field's text names a picture on the web server and its copy in
// the local cache folder.
#include <QString>

namespace jx::pictures {

// The field's text without blanks (spaces, control characters) at either end
// and without any comma: what is requested from the server.
QString pictureValue(const QString& fieldText);

// The base URL without blanks at either end.
QString pictureBase(const QString& imagePath);

// The last segment of the value: "/" counts as "\", and the part after the
// last "\" or ":" is taken. Empty when the value ends with a separator.
QString pictureFileName(const QString& value);

// A cache file of that name stays inside the cache folder: not empty, not
// "." or "..", no NUL. Names from pictureFileName hold no separator.
bool isCacheFileName(const QString& fileName);

} // namespace jx::pictures
