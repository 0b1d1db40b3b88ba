#pragma once
// The header lines of every request to the web server.
#include "report/exchange/PrintRequest.h"

#include <QString>
#include <utility>
#include <vector>

namespace jx::exchange {

using HeaderList = std::vector<std::pair<QString, QString>>;  // name, value; sent in order

// The fixed headers, in the order they are set on every request. The user
// agent value carries its own header name: servers see it twice on the line.
const HeaderList& fixedRequestHeaders();

// The page's own headers from the request member serviceParameters/headers
// (an array of objects with "name" and "value"). "accept-encoding" (exactly
// that spelling) is skipped; a later name, compared without regard to case,
// replaces the value in place; an empty value removes the header. Elements
// without name or value, and names or values that would break the header
// block, throw with a message naming the element.
HeaderList requestHeaders(const Json& headers);

} // namespace jx::exchange
