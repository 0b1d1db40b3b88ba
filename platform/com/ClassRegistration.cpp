#include "platform/com/ClassRegistration.h"

#include "platform/core/Exception.h"
#include "platform/registry/Registry.h"

namespace jx::com {

std::optional<QString> readClassesValue(const QString& key, const QString& valueName) {
    const struct {
        HKEY root;
        const char* prefix;
    } roots[] = {{HKEY_CURRENT_USER, "\\Software\\Classes\\"}, {HKEY_CLASSES_ROOT, "\\"}};
    for (const auto& r : roots) {
        try {
            TRegistry reg(KEY_READ);
            reg.SetRootKey(r.root);
            if (!reg.OpenKeyReadOnly(QString::fromLatin1(r.prefix) + key)) continue;
            if (!reg.ValueExists(valueName)) continue;
            return reg.ReadString(valueName);
        } catch (const jx::Exception&) {
            continue;  // a value of another kind, or a hive that cannot be read
        }
    }
    return std::nullopt;
}

} // namespace jx::com
