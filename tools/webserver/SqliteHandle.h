#pragma once
// Owning handles for SQLite connections and statements, and the error helper
// the server's SQLite code shares.
#include <memory>
#include <string>

#include <sqlite3.h>

namespace jx::tools {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Opens a database file; throws jx::Exception with SQLite's message on failure.
SqliteConnection openSqlite(const std::string& file, int flags);
// Prepares one statement; throws on failure.
SqliteStatement prepareSqlite(sqlite3* db, const std::string& sql);
// Runs statements that return no rows; throws on failure.
void execSqlite(sqlite3* db, const std::string& sql);
// Throws jx::Exception "<what>: <SQLite message>".
[[noreturn]] void throwSqlite(sqlite3* db, const std::string& what);

} // namespace jx::tools
