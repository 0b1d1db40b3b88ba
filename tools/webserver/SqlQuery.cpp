#include "tools/webserver/SqlQuery.h"

#include <chrono>

#include "platform/core/Exception.h"
#include "tools/webserver/SqliteHandle.h"

namespace jx::tools {
namespace {

constexpr auto kTimeLimit = std::chrono::seconds(30);
constexpr std::size_t kSizeLimit = 64u * 1024 * 1024;

// Only reading is allowed: no writes, schema changes, ATTACH, PRAGMA or
// transactions, and none of the functions that reach outside the database.
int authorize(void*, int action, const char*, const char* detail, const char*, const char*) {
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        if (detail && (sqlite3_stricmp(detail, "load_extension") == 0 || sqlite3_stricmp(detail, "fts3_tokenizer") == 0))
            return SQLITE_DENY;
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

int checkDeadline(void* deadline) {
    return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point*>(deadline) ? 1 : 0;
}

std::string text(const char* value) { return value ? value : ""; }

bool onlyBlanksAndComments(sqlite3* db, const char* tail) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, tail, -1, &raw, nullptr);
    SqliteStatement next(raw);
    if (rc != SQLITE_OK) return false;
    return next == nullptr;
}

} // namespace

SqlResult runReadOnlyQuery(const std::filesystem::path& databaseFile, const std::string& sql) {
    std::error_code ec;
    if (databaseFile.empty() || !std::filesystem::is_regular_file(databaseFile, ec))
        throw Exception(QStringLiteral("no database to query"));
    auto db = openSqlite(databaseFile.string(), SQLITE_OPEN_READONLY);
    sqlite3* handle = db.get();
    sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_set_authorizer(handle, authorize, nullptr);
    auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    sqlite3_progress_handler(handle, 10000, checkDeadline, &deadline);

    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK)
        throw Exception(QString::fromUtf8(sqlite3_errmsg(handle)));
    SqliteStatement stmt(raw);
    if (!stmt) throw Exception(QStringLiteral("the SQL text holds no statement"));
    if (tail && !onlyBlanksAndComments(handle, tail))
        throw Exception(QStringLiteral("only one statement may be run"));
    const int columnCount = sqlite3_column_count(stmt.get());
    if (columnCount == 0 || !sqlite3_stmt_readonly(stmt.get()))
        throw Exception(QStringLiteral("only a query that reads data may be run"));

    SqlResult result;
    for (int c = 0; c < columnCount; ++c)
        result.columns.push_back({text(sqlite3_column_name(stmt.get(), c)), text(sqlite3_column_decltype(stmt.get(), c)),
                                  text(sqlite3_column_table_name(stmt.get(), c))});

    std::size_t size = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        std::vector<SqlValue> row(static_cast<std::size_t>(columnCount));
        for (int c = 0; c < columnCount; ++c) {
            SqlValue& value = row[static_cast<std::size_t>(c)];
            value.type = sqlite3_column_type(stmt.get(), c);
            if (value.type == SQLITE_INTEGER) {
                value.integer = sqlite3_column_int64(stmt.get(), c);
            } else if (value.type == SQLITE_FLOAT) {
                value.real = sqlite3_column_double(stmt.get(), c);
            } else if (value.type == SQLITE_TEXT || value.type == SQLITE_BLOB) {
                const void* data = value.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(stmt.get(), c))
                                                             : sqlite3_column_blob(stmt.get(), c);
                const int length = sqlite3_column_bytes(stmt.get(), c);
                if (data && length > 0) value.bytes.assign(static_cast<const char*>(data), static_cast<std::size_t>(length));
            }
            size += 16 + value.bytes.size() * (value.type == SQLITE_BLOB ? 2 : 1);
        }
        result.rows.push_back(std::move(row));
        if (size > kSizeLimit)
            throw Exception(QStringLiteral("the result is larger than %1 MiB").arg(kSizeLimit / (1024 * 1024)));
    }
    if (rc != SQLITE_DONE) {
        if (rc == SQLITE_INTERRUPT)
            throw Exception(QStringLiteral("the query ran longer than %1 seconds").arg(kTimeLimit.count()));
        throw Exception(QString::fromUtf8(sqlite3_errmsg(handle)));
    }
    return result;
}

} // namespace jx::tools
