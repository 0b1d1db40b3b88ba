#pragma once
// Element and attribute names of the template file that are not classes or
// properties.
#include <QLatin1StringView>

namespace jx::engine::names {

inline constexpr QLatin1StringView kReport("TfrxReport");
inline constexpr QLatin1StringView kInherited("inherited");
inline constexpr QLatin1StringView kParentReport("ParentReport");
inline constexpr QLatin1StringView kParentFont("ParentFont");
inline constexpr QLatin1StringView kName("Name");
inline constexpr QLatin1StringView kVariables("Variables");
inline constexpr QLatin1StringView kVariable("item");
inline constexpr QLatin1StringView kVariableName("Name");
inline constexpr QLatin1StringView kVariableValue("Value");
// Parts of the report element that are no objects: kept as they stand.
inline constexpr QLatin1StringView kDatasets("Datasets");
inline constexpr QLatin1StringView kStyle("Style");
inline constexpr QLatin1StringView kStyles("Styles");
// Lists inside objects (a memo's display formats and highlights).
inline constexpr QLatin1StringView kFormats("Formats");
inline constexpr QLatin1StringView kHighlights("Highlights");

} // namespace jx::engine::names
