#include "tools/webserver/ServerState.h"

#include "platform/core/Exception.h"

namespace jx::tools {
namespace {

void bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string{};
}

void stepDone(sqlite3* db, sqlite3_stmt* stmt) {
    if (sqlite3_step(stmt) != SQLITE_DONE) throwSqlite(db, "cannot write the server state");
}

} // namespace

ServerState::ServerState(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) {
        db_ = openSqlite(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    } else {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        if (ec) throw Exception(QString::fromStdString("cannot create " + dataDir.string() + ": " + ec.message()));
        db_ = openSqlite((dataDir / "state.sqlite").string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    }
    execSqlite(db_.get(),
               "CREATE TABLE IF NOT EXISTS templates ("
               "  rptid TEXT PRIMARY KEY, rptname TEXT NOT NULL DEFAULT '', body TEXT NOT NULL,"
               "  saved_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);"
               "CREATE TABLE IF NOT EXISTS print_counts ("
               "  billno TEXT NOT NULL, rptid TEXT NOT NULL, count INTEGER NOT NULL,"
               "  PRIMARY KEY (billno, rptid));"
               "CREATE TABLE IF NOT EXISTS print_records ("
               "  seq INTEGER PRIMARY KEY AUTOINCREMENT, billno TEXT NOT NULL, rptid TEXT NOT NULL,"
               "  ruleid TEXT NOT NULL, printed_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);");
}

void ServerState::storeTemplate(const std::string& rptid, const std::string& text, const std::string& rptname) {
    auto stmt = prepareSqlite(db_.get(),
                              "INSERT INTO templates (rptid, rptname, body) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT (rptid) DO UPDATE SET rptname = excluded.rptname, body = excluded.body, "
                              "saved_at = CURRENT_TIMESTAMP");
    bindText(stmt.get(), 1, rptid);
    bindText(stmt.get(), 2, rptname);
    bindText(stmt.get(), 3, text);
    stepDone(db_.get(), stmt.get());
}

void ServerState::putTemplate(const std::string& rptid, const std::string& text, const std::string& rptname) {
    std::lock_guard lock(mutex_);
    storeTemplate(rptid, text, rptname);
}

std::string ServerState::addTemplate(const std::string& text, const std::string& rptname) {
    std::lock_guard lock(mutex_);
    auto stmt = prepareSqlite(db_.get(),
                              "SELECT COALESCE(MAX(CAST(rptid AS INTEGER)), 0) + 1 FROM templates "
                              "WHERE rptid <> '' AND rptid NOT GLOB '*[^0-9]*' AND length(rptid) < 18");
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) throwSqlite(db_.get(), "cannot read the server state");
    const std::string rptid = std::to_string(sqlite3_column_int64(stmt.get(), 0));
    storeTemplate(rptid, text, rptname);
    return rptid;
}

std::optional<std::string> ServerState::templateText(const std::string& rptid) const {
    std::lock_guard lock(mutex_);
    auto stmt = prepareSqlite(db_.get(), "SELECT body FROM templates WHERE rptid = ?1");
    bindText(stmt.get(), 1, rptid);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
    return columnText(stmt.get(), 0);
}

int ServerState::printedCount(const std::string& billno, const std::string& rptid) const {
    std::lock_guard lock(mutex_);
    auto stmt = prepareSqlite(db_.get(), "SELECT count FROM print_counts WHERE billno = ?1 AND rptid = ?2");
    bindText(stmt.get(), 1, billno);
    bindText(stmt.get(), 2, rptid);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return 0;
    return sqlite3_column_int(stmt.get(), 0);
}

void ServerState::setPrintedCount(const std::string& billno, const std::string& rptid, int count) {
    std::lock_guard lock(mutex_);
    auto stmt = prepareSqlite(db_.get(),
                              "INSERT INTO print_counts (billno, rptid, count) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT (billno, rptid) DO UPDATE SET count = excluded.count");
    bindText(stmt.get(), 1, billno);
    bindText(stmt.get(), 2, rptid);
    sqlite3_bind_int(stmt.get(), 3, count);
    stepDone(db_.get(), stmt.get());
}

void ServerState::addPrintRecord(const PrintRecord& record) {
    std::lock_guard lock(mutex_);
    execSqlite(db_.get(), "BEGIN IMMEDIATE");
    try {
        auto insert = prepareSqlite(db_.get(), "INSERT INTO print_records (billno, rptid, ruleid) VALUES (?1, ?2, ?3)");
        bindText(insert.get(), 1, record.billno);
        bindText(insert.get(), 2, record.rptid);
        bindText(insert.get(), 3, record.ruleid);
        stepDone(db_.get(), insert.get());
        auto count = prepareSqlite(db_.get(),
                                   "INSERT INTO print_counts (billno, rptid, count) VALUES (?1, ?2, 1) "
                                   "ON CONFLICT (billno, rptid) DO UPDATE SET count = count + 1");
        bindText(count.get(), 1, record.billno);
        bindText(count.get(), 2, record.rptid);
        stepDone(db_.get(), count.get());
        execSqlite(db_.get(), "COMMIT");
    } catch (...) {
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<PrintRecord> ServerState::printRecords() const {
    std::lock_guard lock(mutex_);
    auto stmt = prepareSqlite(db_.get(), "SELECT billno, rptid, ruleid FROM print_records ORDER BY seq");
    std::vector<PrintRecord> records;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        records.push_back({columnText(stmt.get(), 0), columnText(stmt.get(), 1), columnText(stmt.get(), 2)});
    if (rc != SQLITE_DONE) throwSqlite(db_.get(), "cannot read the server state");
    return records;
}

} // namespace jx::tools
