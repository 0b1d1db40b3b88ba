#pragma once
// The parent an inherited template names, read without loading it: report
// documents fetch the whole chain of parents before the load begins.
#include <QByteArray>
#include <QString>
#include <optional>

namespace jx::engine {

// The ParentReport of a template whose root is `inherited` (trimmed; empty
// when the attribute is missing or blank); nothing for any other template.
// Attribute values that are no valid UTF-8 are read in codePage. A text that
// is not XML answers nothing: the load itself reports it.
std::optional<QString> InheritedParentName(const QByteArray& templateBytes, const QByteArray& codePage);

} // namespace jx::engine
