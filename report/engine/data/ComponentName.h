#pragma once
// Component names: empty, or a letter (of any script) or an underscore
// followed by letters, decimal digits and underscores.
#include <QString>

namespace jx::data {

bool isValidComponentName(QStringView name);

// Throws jx::Exception("'<name>' is not a valid component name") for a name
// the rule refuses.
void checkComponentName(const QString& name);

} // namespace jx::data
