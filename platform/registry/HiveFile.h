#pragma once
// One hive as an SQLite file: a table of keys by folded path and a table of
// their values. Every change is one transaction, written through a rollback
// journal with full syncs, so it is atomic and durable, and several processes
// can use the file at once. Not WAL: its shared-memory file would have to be
// written by readers too, and users read the machine hives from a folder
// they may not write.
#include "platform/registry/KeyPath.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace jx::registry {

class SqliteConnection;

// Value kinds, numbered as the registry's own REG_SZ and REG_DWORD.
enum class ValueKind { String = 1, Integer = 4 };

struct Value {
    ValueKind kind = ValueKind::String;
    QString text;        // String
    qint32 number = 0;   // Integer
};

class HiveFile {
public:
    // `privateHive`: the file is for its owner alone (made 0600, an existing
    // one loses the group's and others' rights) and so is a folder made for
    // it (0700); `ownFolder`: an existing folder is narrowed too.
    HiveFile(QString file, bool privateHive, bool ownFolder = false);
    ~HiveFile();
    HiveFile(const HiveFile&) = delete;
    HiveFile& operator=(const HiveFile&) = delete;

    // Connects for writing: false (never an exception) when the file or its
    // folder cannot be written by this process, or the file is not a hive.
    bool connectForWriting();
    bool writable() const { return writable_; }

    // Reads. A hive file that does not exist yet reads as an empty hive.
    // SQLite failures throw jx::Exception.
    bool keyExists(const KeyPath& key);
    QStringList subKeyNames(const KeyPath& key);    // in folded-name order
    QStringList valueNames(const KeyPath& key);     // in order of creation
    std::optional<Value> value(const KeyPath& key, const QString& name);

    // Writes; they need connectForWriting() first and throw jx::Exception on failure.
    void createKey(const KeyPath& key);             // with every missing parent
    bool deleteKey(const KeyPath& key);             // with its subkeys and values
    void setValue(const KeyPath& key, const QString& name, const Value& value);  // the key must exist
    bool deleteValue(const KeyPath& key, const QString& name);

private:
    SqliteConnection* reader();
    SqliteConnection& writer();

    QString file_;
    bool privateHive_;
    bool ownFolder_;
    std::unique_ptr<SqliteConnection> db_;
    bool writable_ = false;
};

} // namespace jx::registry
