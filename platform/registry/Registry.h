#pragma once
// The registry: a root key, at most one open ("current") key, and SZ and DWORD
// values, used the way the set-up code and the COM registration use it on
// Windows. Key and value names match without regard to letter case. Each
// object keeps its own connection to the hive of its root key.
//
// Failures: opening answers false (a key that cannot be opened makes the
// caller's step do nothing), queries answer false, and reading or writing
// data throws jx::Exception. Reading a missing value: ReadString answers "",
// ReadInteger throws. Reading a value of the other kind throws.
#include "platform/registry/HiveFolders.h"
#include "platform/registry/KeyPath.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace jx {

namespace registry {
class HiveFile;
struct Value;
} // namespace registry

// Access rights, values as on Windows. Any of KEY_SET_VALUE or
// KEY_CREATE_SUB_KEY asks for write access: such an open fails, also for an
// existing key, where the hive file cannot be written by this process (HKLM
// for a user who is not the administrator). KEY_WOW64_64KEY changes nothing.
constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr std::uint32_t KEY_WOW64_64KEY = 0x0100;
constexpr std::uint32_t KEY_READ = 0x20019;
constexpr std::uint32_t KEY_WRITE = 0x20006;
constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;

enum TRegDataType { rdUnknown, rdString, rdInteger };

class TRegistry {
public:
    // Hives where HiveFolders::fromEnvironment() puts them.
    explicit TRegistry(std::uint32_t access = KEY_ALL_ACCESS);
    TRegistry(std::uint32_t access, registry::HiveFolders folders);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // HKEY_CURRENT_USER at first; changing it closes the current key.
    HKEY RootKey() const { return root_; }
    void SetRootKey(HKEY root);
    std::uint32_t Access() const { return access_; }
    void SetAccess(std::uint32_t access) { access_ = access; }

    // Key paths are relative to the current key, or to the root when they
    // begin with a backslash or no key is open. On success the key becomes
    // the current key; on failure the current key stays as it was.
    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    // Path of the current key from the root, without a leading backslash.
    QString CurrentPath() const;

    // Creates the key with every missing parent; throws when it cannot.
    bool CreateKey(const QString& key);
    bool KeyExists(const QString& key);
    // Deletes the key with all its subkeys and values; false when it does not
    // exist or cannot be deleted. The root itself is never deleted.
    bool DeleteKey(const QString& key);

    // Of the current key (nothing when no key is open).
    bool HasSubKeys();
    QStringList GetKeyNames();
    QStringList GetValueNames();
    bool ValueExists(const QString& name);
    TRegDataType GetDataType(const QString& name);

    // The name "" is the key's default value.
    QString ReadString(const QString& name);
    std::int32_t ReadInteger(const QString& name);
    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, std::int32_t value);
    bool DeleteValue(const QString& name);

private:
    registry::HiveFile* hive();
    bool open(const QString& key, bool canCreate, std::uint32_t access);
    std::optional<registry::KeyPath> resolve(const QString& key) const;
    const registry::KeyPath& currentKey(const QString& forValue) const;
    const registry::KeyPath& writableKey(const QString& forValue) const;
    std::optional<registry::Value> read(const registry::KeyPath& key, const QString& name);
    void write(const QString& name, const registry::Value& value);

    std::uint32_t access_;
    registry::HiveFolders folders_;
    HKEY root_ = HKEY_CURRENT_USER;
    std::unique_ptr<registry::HiveFile> hive_;
    std::optional<registry::KeyPath> current_;
    bool currentWritable_ = false;
};

} // namespace jx
