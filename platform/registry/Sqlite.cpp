#include "platform/registry/Sqlite.h"

#include "platform/core/Exception.h"

#include <QFile>
#include <sqlite3.h>

namespace jx::registry {

namespace {

constexpr int kBusyTimeoutMs = 10000;

[[noreturn]] void fail(sqlite3* db) { throw Exception(QString::fromUtf8(sqlite3_errmsg(db))); }

} // namespace

SqliteConnection::SqliteConnection(const QString& file, bool readOnly) {
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
                      | SQLITE_OPEN_NOMUTEX;
    const QByteArray name = QFile::encodeName(file);
    if (sqlite3_open_v2(name.constData(), &db_, flags, nullptr) != SQLITE_OK) {
        const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw Exception(QStringLiteral("Cannot open registry hive %1: %2").arg(file, message));
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

SqliteConnection::~SqliteConnection() { sqlite3_close_v2(db_); }

void SqliteConnection::exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_);
}

qint64 SqliteConnection::pragmaInteger(const char* pragma) {
    SqliteStatement query(*this, pragma);
    return query.step() ? query.integer(0) : 0;
}

bool SqliteConnection::readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

int SqliteConnection::changes() const { return sqlite3_changes(db_); }

QString SqliteConnection::errorText() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

SqliteStatement::SqliteStatement(SqliteConnection& db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) fail(db.handle());
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement& SqliteStatement::bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_.handle());
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, qint64 number) {
    if (sqlite3_bind_int64(stmt_, index, number) != SQLITE_OK) fail(db_.handle());
    return *this;
}

bool SqliteStatement::step() {
    switch (sqlite3_step(stmt_)) {
    case SQLITE_ROW: return true;
    case SQLITE_DONE: return false;
    default: fail(db_.handle());
    }
}

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

bool SqliteStatement::isInteger(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER; }

QString SqliteStatement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(stmt_, column));
}

qint64 SqliteStatement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

SqliteWriteTransaction::SqliteWriteTransaction(SqliteConnection& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

SqliteWriteTransaction::~SqliteWriteTransaction() {
    if (open_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteWriteTransaction::commit() {
    db_.exec("COMMIT");
    open_ = false;
}

} // namespace jx::registry
