#pragma once
// The request log shows which credentials came, never their values: cookie
// values and authorization credentials are replaced by "***".
#include <string>

namespace jx::tools {

// The value to print for header `name` (compared without regard to case).
std::string MaskedHeaderValue(const std::string& name, const std::string& value);

} // namespace jx::tools
