#pragma once
// Reading class registrations: each key is looked for under
// HKEY_CURRENT_USER\Software\Classes first, then under HKEY_CLASSES_ROOT.
#include "platform/com/Guid.h"

#include <QString>
#include <optional>

namespace jx::com {

// The default value of a key below the classes root; nothing when neither
// root has the key.
std::optional<QString> readClassesValue(const QString& key, const QString& valueName = QString());

} // namespace jx::com
