#pragma once
// Element and attribute names of the template file that are not classes or
// properties.
#include <QLatin1StringView>

namespace jx::engine::names {

inline constexpr QLatin1StringView kReport("TfrxReport");
inline constexpr QLatin1StringView kVariables("Variables");
inline constexpr QLatin1StringView kVariable("item");
inline constexpr QLatin1StringView kVariableName("Name");
inline constexpr QLatin1StringView kVariableValue("Value");

} // namespace jx::engine::names
