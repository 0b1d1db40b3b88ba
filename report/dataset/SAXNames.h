#pragma once
// Expanded names come from expat as namespace URI, separator, local name.
// No XML name contains the separator, so the local name follows its last one.
namespace jx::dataset {
inline constexpr char kNamespaceSeparator = '|';
}
