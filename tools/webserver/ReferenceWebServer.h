#pragma once
// A stand-in for the web application's server: the form services the report
// documents call, backed by SQLite, for tests, benchmarks and the demo.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jx::tools {

struct SamplePage;

struct ReceivedRequest {
    std::string method;
    std::string target;  // path and query exactly as on the request line
    std::vector<std::pair<std::string, std::string>> headers;  // in the order received
    std::string body;

    // First header of that name (compared without regard to case), if any.
    std::optional<std::string> header(const std::string& name) const;
    // Every header of that name, in order.
    std::vector<std::string> headerValues(const std::string& name) const;
};

// How a service answers while a failure is set for it.
enum class FailureMode {
    None,
    Status500,  // 500 with a plain text body
    ErrMsg,     // 200 with <errmsg>message</errmsg>
    Redirect,   // 302 to the same target with "&redirected=1" appended
};

struct PrintRecord {
    std::string billno;
    std::string rptid;
    std::string ruleid;
};

class ReferenceWebServer {
public:
    struct Options {
        std::filesystem::path dataDir;      // state.sqlite (templates, counts, records) lives here
        std::filesystem::path sampleDb;     // SQLite file the server SQL runs against
        std::filesystem::path picturesDir;  // pictures served by name
        uint16_t port = 0;                  // 0 picks a free port
        std::string contextPath = "/jx";    // prefix of /formservice
    };

    explicit ReferenceWebServer(Options options);
    ~ReferenceWebServer();  // stops the server
    ReferenceWebServer(const ReferenceWebServer&) = delete;
    ReferenceWebServer& operator=(const ReferenceWebServer&) = delete;

    void start();  // binds 127.0.0.1 and serves on background threads; throws on failure
    void stop();

    uint16_t port() const;
    std::string host() const;         // "http://127.0.0.1:<port>"
    std::string contextPath() const;  // as in Options
    std::string pictureBase() const;  // host() + contextPath() + "/pictures/" (an image path ending in '/')
    std::string servicePath() const;  // host() + contextPath() + "/formservice?from=print" (print-count base)

    std::vector<ReceivedRequest> requests() const;
    void clearRequests();

    // service: "print.getSchema", ..., "db.openDatasetfromSQL", or "picture".
    void setFailure(const std::string& service, FailureMode mode, std::string message = {});
    void clearFailures();

    // Stored state.
    void putTemplate(const std::string& rptid, const std::string& templateText);
    std::optional<std::string> templateText(const std::string& rptid) const;
    void setPrintedCount(const std::string& billno, const std::string& rptid, int count);
    std::vector<PrintRecord> printRecords() const;
    int printedCount(const std::string& billno, const std::string& rptid) const;  // 0 when none
    // Stores every <rptid>.txt of the folder as a template; answers how many were stored.
    int loadTemplates(const std::filesystem::path& folder);

    // Called on a server thread for every request, after it has been recorded.
    void setRequestObserver(std::function<void(const ReceivedRequest&)> observer);
    // The start page served for GET on the context path ("/jx", "/jx/",
    // "/jx/index.html"); without one those paths are not found.
    void setSamplePage(const SamplePage& page);
    // Id and caption of the data set that db.openDatasetfromSQL answers. Empty (the
    // default): the table the first result column comes from, else "data".
    void setSqlDatasetName(std::string name);

    // Runs an SQL script into a new SQLite file (an existing file is replaced).
    static void buildDatabase(const std::filesystem::path& sqlScript, const std::filesystem::path& databaseFile);
    // Options for the sample data of an examples folder: builds workDir/sample.sqlite from
    // examples/webserver/sample.sql, keeps the state in workDir and serves
    // examples/webserver/pictures.
    static Options exampleOptions(const std::filesystem::path& examplesDir, const std::filesystem::path& workDir);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace jx::tools
