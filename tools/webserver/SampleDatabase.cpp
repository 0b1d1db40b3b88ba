// Building the SQLite files the server's SQL runs against.
#include "tools/webserver/ReferenceWebServer.h"

#include <fstream>
#include <iterator>

#include "platform/core/Exception.h"
#include "tools/webserver/SqliteHandle.h"

namespace jx::tools {

void ReferenceWebServer::buildDatabase(const std::filesystem::path& sqlScript, const std::filesystem::path& databaseFile) {
    std::ifstream in(sqlScript, std::ios::binary);
    if (!in) throw Exception(QString::fromStdString("cannot read " + sqlScript.string()));
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::error_code ec;
    if (databaseFile.has_parent_path()) std::filesystem::create_directories(databaseFile.parent_path(), ec);
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(databaseFile.string() + suffix, ec);

    auto db = openSqlite(databaseFile.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    execSqlite(db.get(), "BEGIN");
    try {
        execSqlite(db.get(), script);
        execSqlite(db.get(), "COMMIT");
    } catch (const Exception& e) {
        throw Exception(QString::fromStdString(sqlScript.string() + ": ") + e.message());
    }
}

ReferenceWebServer::Options ReferenceWebServer::exampleOptions(const std::filesystem::path& examplesDir,
                                                               const std::filesystem::path& workDir) {
    Options options;
    options.dataDir = workDir;
    options.sampleDb = workDir / "sample.sqlite";
    options.picturesDir = examplesDir / "webserver" / "pictures";
    buildDatabase(examplesDir / "webserver" / "sample.sql", options.sampleDb);
    return options;
}

} // namespace jx::tools
