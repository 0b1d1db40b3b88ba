#pragma once
// Thin RAII wrappers over the SQLite C interface, used by the hive files.
// Every failure is thrown as jx::Exception with SQLite's own message.
#include <QString>
#include <QtGlobal>

struct sqlite3;
struct sqlite3_stmt;

namespace jx::registry {

class SqliteConnection {
public:
    // Opens (read-only, or read-write creating the file) with a busy timeout,
    // so that other processes holding the file only delay us.
    SqliteConnection(const QString& file, bool readOnly);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return db_; }
    void exec(const char* sql);
    qint64 pragmaInteger(const char* pragma);
    // SQLite may open a file read-only even when asked for writing.
    bool readOnly() const;
    // Rows changed by the last statement.
    int changes() const;
    QString errorText() const;

private:
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement(SqliteConnection& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, const QString& text);
    SqliteStatement& bind(int index, qint64 number);
    // True while a row is ready; false once the statement is done.
    bool step();
    bool isNull(int column) const;
    bool isInteger(int column) const;
    QString text(int column) const;
    qint64 integer(int column) const;

private:
    SqliteConnection& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A write transaction that takes the write lock at once (BEGIN IMMEDIATE), so
// two writers never dead-lock while upgrading; rolled back unless committed.
class SqliteWriteTransaction {
public:
    explicit SqliteWriteTransaction(SqliteConnection& db);
    ~SqliteWriteTransaction();
    SqliteWriteTransaction(const SqliteWriteTransaction&) = delete;
    SqliteWriteTransaction& operator=(const SqliteWriteTransaction&) = delete;
    void commit();

private:
    SqliteConnection& db_;
    bool open_ = true;
};

} // namespace jx::registry
