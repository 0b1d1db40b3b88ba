#pragma once
// Runs one caller-supplied query on a database file that is opened read-only
// and may not be changed by it in any way: only reading statements pass the
// authorizer, and a time and size limit keep a runaway query in check.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace jx::tools {

struct SqlValue {
    int type = 0;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;  // text (UTF-8) or blob content
};

struct SqlColumn {
    std::string name;          // as the result names it (alias included)
    std::string declaredType;  // declared type of the table column; empty for expressions
    std::string table;         // table the value comes from; empty for expressions
};

struct SqlResult {
    std::vector<SqlColumn> columns;
    std::vector<std::vector<SqlValue>> rows;
};

// Throws jx::Exception with SQLite's message (or the refusal) on failure.
SqlResult runReadOnlyQuery(const std::filesystem::path& databaseFile, const std::string& sql);

} // namespace jx::tools
