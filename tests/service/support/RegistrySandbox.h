#pragma once
// Real hive files in a fresh temporary folder, used by every registry object
// this process makes (JX_REGISTRY_DIR) for the sandbox's lifetime.
#include "platform/registry/Registry.h"

#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

namespace jx::test {

class RegistrySandbox {
public:
    RegistrySandbox();
    ~RegistrySandbox();
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

    // The hive folder (made on first use by the registry itself).
    QString folder() const { return folder_; }
    QString scratch(const QString& name) const { return dir_.filePath(name); }

    // These use the hives JX_REGISTRY_DIR names at the time of the call.
    static void writeString(HKEY root, const QString& key, const QString& name, const QString& value);
    static void writeInteger(HKEY root, const QString& key, const QString& name, std::int32_t value);
    static bool keyExists(HKEY root, const QString& key);
    static QStringList subKeys(HKEY root, const QString& key);

    // Every value of a hive, key by key in name order, values in the order
    // they were made: "key|name|SZ|text" or "key|name|DWORD|number", the key
    // path in folded (lower) case.
    static std::vector<std::string> dump(HKEY root);

    // A row of dump() for expectations.
    static std::string row(const QString& key, const QString& name, const QString& text);
    static std::string row(const QString& key, const QString& name, std::int32_t number);

private:
    QTemporaryDir dir_;
    QString folder_;
    std::optional<QByteArray> previous_;
};

} // namespace jx::test
