#pragma once
// Request targets as the print clients write them: a path, then a query of
// form-encoded parameters ("+" for space, "%XX" for other bytes).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jx::tools {

using QueryParameters = std::vector<std::pair<std::string, std::string>>;

struct SplitTarget {
    std::string_view path;   // before "?"
    std::string_view query;  // after "?", empty when there is none
};
SplitTarget splitTarget(std::string_view target);

// "+" becomes a space, "%XX" the byte XX; a "%" without two hex digits stays as it is.
std::string formDecode(std::string_view text);

// Parameters in order, names and values decoded; a parameter without "=" has an empty value.
QueryParameters parseQuery(std::string_view query);
// First parameter of that name (exact comparison).
std::optional<std::string> queryValue(const QueryParameters& parameters, std::string_view name);

} // namespace jx::tools
