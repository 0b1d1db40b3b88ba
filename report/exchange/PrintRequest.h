#pragma once
// Reading the members of a print request: names compared case-sensitively,
// values read as text (null as empty, strings as they are, anything else as
// its JSON text).
#include <QString>
#include <initializer_list>
#include <vector>
#include <nlohmann/json.hpp>

namespace jx::exchange {

using Json = nlohmann::ordered_json;

// The text of a JSON value.
QString jsonText(const Json& value);

// The value at a path of member names, or null when a member on the way is
// absent (a value that is not an object has no members).
const Json* findMember(const Json& root, std::initializer_list<const char*> path);

// The value at the path; throws "未传递 <path> 参数" when it is absent.
const Json& requireMember(const Json& root, std::initializer_list<const char*> path);

// The text of the value at the path; throws as requireMember.
QString requireText(const Json& root, std::initializer_list<const char*> path);

// Leading and trailing spaces and control characters removed (nothing else).
QString trimControls(const QString& text);

// The member path as written in messages: "serviceParameters/host".
QString pathName(std::initializer_list<const char*> path);

} // namespace jx::exchange

namespace jx::exchange {

// The elements of an array member; null and the empty string count as an
// empty list, any other value that is not an array throws "<path> 应为数组".
std::vector<const Json*> arrayElements(const Json& value, std::initializer_list<const char*> path);

} // namespace jx::exchange
