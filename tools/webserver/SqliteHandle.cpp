#include "tools/webserver/SqliteHandle.h"

#include "platform/core/Exception.h"

namespace jx::tools {

void throwSqlite(sqlite3* db, const std::string& what) {
    const char* message = db ? sqlite3_errmsg(db) : "out of memory";
    throw Exception(QString::fromStdString(what + ": " + message));
}

SqliteConnection openSqlite(const std::string& file, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    SqliteConnection db(raw);  // owns the handle even when the open failed
    if (rc != SQLITE_OK) throwSqlite(db.get(), "cannot open " + file);
    sqlite3_busy_timeout(db.get(), 5000);
    return db;
}

SqliteStatement prepareSqlite(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
        throwSqlite(db, "SQL error");
    return SqliteStatement(raw);
}

void execSqlite(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw Exception(QString::fromStdString("SQL error: " + message));
    }
}

} // namespace jx::tools
