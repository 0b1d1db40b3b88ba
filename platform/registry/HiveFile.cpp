#include "platform/registry/HiveFile.h"

#include "platform/core/Exception.h"
#include "platform/files/PrivateFiles.h"
#include "platform/registry/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace jx::registry {

namespace {

constexpr qint64 kSchemaVersion = 1;

// Keys are identified by their folded path ('' is the hive's root, which
// always exists); `name` keeps the letter case the key was created with.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys(
  path   TEXT PRIMARY KEY,
  parent TEXT,
  name   TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS keys_by_parent ON keys(parent);
CREATE TABLE IF NOT EXISTS reg_values(
  key    TEXT NOT NULL,
  folded TEXT NOT NULL,
  name   TEXT NOT NULL,
  kind   INTEGER NOT NULL,
  data,
  UNIQUE(key, folded));
INSERT OR IGNORE INTO keys(path, parent, name) VALUES('', NULL, '');
PRAGMA user_version = 1;
)sql";

// Access as judged by the kernel for our effective ids; SQLite alone would
// happily open a file read-write in a folder where it cannot make its journal.
bool mayWrite(const QString& path) {
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

bool makeFolder(const QString& folder, bool privateHive, bool ownFolder) {
    if (ownFolder) return files::EnsurePrivateFolder(folder);
    if (QFileInfo(folder).isDir()) return true;
    if (!QDir().mkpath(folder)) return false;
    return !privateHive || QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A private hive is made 0600 before SQLite first opens it (its journal
// takes the same mode); one made before with a looser mode is narrowed.
void makeFilePrivate(const QString& file) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    files::RestrictToOwner(fd);
    ::close(fd);
}

// Descendants of a key share its folded path followed by a backslash; in
// byte order they all lie in [path + '\', path + ']') since ']' follows '\'.
QString subtreeLow(const QString& folded) { return folded + QLatin1Char('\\'); }
QString subtreeHigh(const QString& folded) { return folded + QLatin1Char(']'); }

} // namespace

HiveFile::HiveFile(QString file, bool privateHive, bool ownFolder)
    : file_(std::move(file)), privateHive_(privateHive), ownFolder_(ownFolder) {}

HiveFile::~HiveFile() = default;

bool HiveFile::connectForWriting() {
    if (db_ && writable_) return true;
    try {
        const QString folder = QFileInfo(file_).absolutePath();
        if (!makeFolder(folder, privateHive_, ownFolder_) || !mayWrite(folder)) return false;
        if (QFileInfo::exists(file_) && !mayWrite(file_)) return false;
        if (privateHive_) makeFilePrivate(file_);
        auto db = std::make_unique<SqliteConnection>(file_, false);
        if (db->readOnly()) return false;
        db->exec("PRAGMA journal_mode = DELETE");
        db->exec("PRAGMA synchronous = FULL");
        const qint64 version = db->pragmaInteger("PRAGMA user_version");
        if (version > kSchemaVersion) return false;
        if (version < kSchemaVersion) {
            SqliteWriteTransaction txn(*db);
            db->exec(kSchema);
            txn.commit();
        }
        db_ = std::move(db);
        writable_ = true;
        return true;
    } catch (const Exception&) {
        return false;
    }
}

SqliteConnection* HiveFile::reader() {
    if (db_) return db_.get();
    if (!QFileInfo::exists(file_)) return nullptr;
    auto db = std::make_unique<SqliteConnection>(file_, true);
    const qint64 version = db->pragmaInteger("PRAGMA user_version");
    if (version == 0) return nullptr;  // being made by another process: still empty
    if (version > kSchemaVersion)
        throw Exception(QStringLiteral("Registry hive %1 was written by a newer version").arg(file_));
    db_ = std::move(db);
    return db_.get();
}

SqliteConnection& HiveFile::writer() {
    if (!db_ || !writable_) throw Exception(QStringLiteral("Registry hive %1 is not open for writing").arg(file_));
    return *db_;
}

bool HiveFile::keyExists(const KeyPath& key) {
    if (key.isRoot()) return true;
    SqliteConnection* db = reader();
    if (!db) return false;
    SqliteStatement query(*db, "SELECT 1 FROM keys WHERE path = ?1");
    return query.bind(1, key.folded()).step();
}

QStringList HiveFile::subKeyNames(const KeyPath& key) {
    QStringList names;
    SqliteConnection* db = reader();
    if (!db) return names;
    SqliteStatement query(*db, "SELECT name FROM keys WHERE parent = ?1 ORDER BY path");
    query.bind(1, key.folded());
    while (query.step()) names << query.text(0);
    return names;
}

QStringList HiveFile::valueNames(const KeyPath& key) {
    QStringList names;
    SqliteConnection* db = reader();
    if (!db) return names;
    SqliteStatement query(*db, "SELECT name FROM reg_values WHERE key = ?1 ORDER BY rowid");
    query.bind(1, key.folded());
    while (query.step()) names << query.text(0);
    return names;
}

std::optional<Value> HiveFile::value(const KeyPath& key, const QString& name) {
    SqliteConnection* db = reader();
    if (!db) return std::nullopt;
    SqliteStatement query(*db, "SELECT kind, data FROM reg_values WHERE key = ?1 AND folded = ?2");
    query.bind(1, key.folded()).bind(2, KeyPath::fold(name));
    if (!query.step()) return std::nullopt;
    Value v;
    v.kind = query.integer(0) == int(ValueKind::Integer) ? ValueKind::Integer : ValueKind::String;
    if (v.kind == ValueKind::Integer)
        v.number = qint32(query.integer(1));
    else
        v.text = query.text(1);
    return v;
}

void HiveFile::createKey(const KeyPath& key) {
    SqliteConnection& db = writer();
    SqliteWriteTransaction txn(db);
    KeyPath parent;
    for (const QString& name : key.names()) {
        const KeyPath child = *KeyPath::resolve(parent, name);
        SqliteStatement insert(db, "INSERT OR IGNORE INTO keys(path, parent, name) VALUES(?1, ?2, ?3)");
        insert.bind(1, child.folded()).bind(2, parent.folded()).bind(3, name).step();
        parent = child;
    }
    txn.commit();
}

bool HiveFile::deleteKey(const KeyPath& key) {
    if (key.isRoot()) return false;
    SqliteConnection& db = writer();
    SqliteWriteTransaction txn(db);
    const QString folded = key.folded();
    {
        SqliteStatement exists(db, "SELECT 1 FROM keys WHERE path = ?1");
        if (!exists.bind(1, folded).step()) return false;
    }
    SqliteStatement values(db, "DELETE FROM reg_values WHERE key = ?1 OR (key >= ?2 AND key < ?3)");
    values.bind(1, folded).bind(2, subtreeLow(folded)).bind(3, subtreeHigh(folded)).step();
    SqliteStatement keys(db, "DELETE FROM keys WHERE path = ?1 OR (path >= ?2 AND path < ?3)");
    keys.bind(1, folded).bind(2, subtreeLow(folded)).bind(3, subtreeHigh(folded)).step();
    txn.commit();
    return true;
}

void HiveFile::setValue(const KeyPath& key, const QString& name, const Value& value) {
    SqliteConnection& db = writer();
    SqliteWriteTransaction txn(db);
    const QString folded = key.folded();
    {
        SqliteStatement exists(db, "SELECT 1 FROM keys WHERE path = ?1");
        if (!exists.bind(1, folded).step())
            throw Exception(QStringLiteral("Registry key '%1' has been deleted").arg(key.text()));
    }
    // An existing value keeps its place and first spelling; kind and data change.
    SqliteStatement upsert(db,
        "INSERT INTO reg_values(key, folded, name, kind, data) VALUES(?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(key, folded) DO UPDATE SET kind = excluded.kind, data = excluded.data");
    upsert.bind(1, folded).bind(2, KeyPath::fold(name)).bind(3, name).bind(4, qint64(value.kind));
    if (value.kind == ValueKind::Integer)
        upsert.bind(5, qint64(value.number));
    else
        upsert.bind(5, value.text);
    upsert.step();
    txn.commit();
}

bool HiveFile::deleteValue(const KeyPath& key, const QString& name) {
    SqliteConnection& db = writer();
    SqliteWriteTransaction txn(db);
    SqliteStatement remove(db, "DELETE FROM reg_values WHERE key = ?1 AND folded = ?2");
    remove.bind(1, key.folded()).bind(2, KeyPath::fold(name)).step();
    const bool removed = db.changes() > 0;
    txn.commit();
    return removed;
}

} // namespace jx::registry
