#pragma once
// The server's durable state in dataDir/state.sqlite: templates, print counts
// and print records. Safe to use from several threads.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/webserver/ReferenceWebServer.h"
#include "tools/webserver/SqliteHandle.h"

namespace jx::tools {

class ServerState {
public:
    // Creates the folder and the tables when missing; throws jx::Exception.
    // Without a folder the state lives in memory only.
    explicit ServerState(const std::filesystem::path& dataDir);

    void putTemplate(const std::string& rptid, const std::string& text, const std::string& rptname = {});
    // Stores under a new numeric id (one above the highest numeric id so far) and answers it.
    std::string addTemplate(const std::string& text, const std::string& rptname);
    std::optional<std::string> templateText(const std::string& rptid) const;

    int printedCount(const std::string& billno, const std::string& rptid) const;
    void setPrintedCount(const std::string& billno, const std::string& rptid, int count);
    // Appends the record and counts one more print of its bill and template.
    void addPrintRecord(const PrintRecord& record);
    std::vector<PrintRecord> printRecords() const;

private:
    void storeTemplate(const std::string& rptid, const std::string& text, const std::string& rptname);

    mutable std::mutex mutex_;
    SqliteConnection db_;
};

} // namespace jx::tools
