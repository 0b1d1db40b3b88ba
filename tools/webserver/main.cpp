// jxwebserver: the reference web server as a program, for the demo and for
// manual runs. Serves until SIGINT or SIGTERM; prints every request it gets,
// cookie and authorization values masked. With an examples folder it also
// serves the start page of the sample templates on the context path.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <pthread.h>
#include <unistd.h>

#include "report/TemplateText.h"
#include "tools/webserver/HeaderMasking.h"
#include "tools/webserver/ReferenceWebServer.h"
#include "tools/webserver/SampleCatalog.h"
#include "tools/webserver/SamplePage.h"

namespace {

using jx::tools::ReceivedRequest;
using jx::tools::ReferenceWebServer;

struct CommandLine {
    uint16_t port = 8080;
    uint16_t printPort = 8881;
    std::filesystem::path examples;
    std::filesystem::path data;
    std::string contextPath = "/jx";
};

void usage(std::ostream& out) {
    out << "usage: jxwebserver [--port N] [--examples DIR] [--data DIR] [--context PATH] [--print-port N]\n"
           "  --port N        port on 127.0.0.1 (default 8080, 0 picks a free one)\n"
           "  --examples DIR  examples folder: webserver/sample.sql, webserver/pictures/,\n"
           "                  webserver/templates/<rptid>.txt, webserver/samples.json (the\n"
           "                  sample templates of the start page at the context path)\n"
           "  --print-port N  JxPrint's WebSocket port that the start page sends to (default 8881)\n"
           "  --data DIR      folder of the server state (default: a temporary folder)\n"
           "  --context PATH  context path of the web application (default /jx)\n";
}

// A port number, or an error that says which option and value are wrong.
uint16_t portValue(const std::string& option, const std::string& value, unsigned long lowest) {
    const bool digits = !value.empty() && value.size() <= 5 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    const unsigned long port = digits ? std::stoul(value) : 0;
    if (!digits || port < lowest || port > 65535)
        throw std::runtime_error(option + " needs a port number from " + std::to_string(lowest) + " to 65535, not \"" +
                                 value + "\"");
    return static_cast<uint16_t>(port);
}

std::optional<CommandLine> parse(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") return std::nullopt;
        if (i + 1 >= argc) throw std::runtime_error("missing value after " + option);
        const std::string value = argv[++i];
        if (option == "--port") {
            line.port = portValue(option, value, 0);
        } else if (option == "--print-port") {
            line.printPort = portValue(option, value, 1);
        } else if (option == "--examples") {
            line.examples = std::filesystem::absolute(value);
        } else if (option == "--data") {
            line.data = std::filesystem::absolute(value);
        } else if (option == "--context") {
            line.contextPath = value;
        } else {
            throw std::runtime_error("unknown option " + option);
        }
    }
    return line;
}

// A folder of our own under the system's temporary folder, removed at exit.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "jxwebserver-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Requests arrive on several server threads; the mutex keeps their lines together.
void printRequest(std::mutex& outputMutex, const ReceivedRequest& request) {
    std::lock_guard lock(outputMutex);
    std::cout << "--- " << request.method << ' ' << request.target << '\n';
    for (const auto& [name, value] : request.headers)
        std::cout << name << ": " << jx::tools::MaskedHeaderValue(name, value) << '\n';
    std::cout << '\n' << request.body << (request.body.empty() || request.body.back() == '\n' ? "" : "\n");
    std::cout << std::flush;
}

int run(const CommandLine& line) {
    std::optional<TemporaryFolder> temporary;
    std::filesystem::path dataDir = line.data;
    if (dataDir.empty()) dataDir = temporary.emplace().path();

    ReferenceWebServer::Options options;
    if (!line.examples.empty()) {
        // The sample database is rebuilt at every start so that it always matches sample.sql.
        options = ReferenceWebServer::exampleOptions(line.examples, dataDir);
    } else {
        options.dataDir = dataDir;
    }
    options.port = line.port;
    options.contextPath = line.contextPath;

    // Server threads inherit this mask, so the signals reach only sigwait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    ReferenceWebServer server(options);
    int templates = line.examples.empty() ? 0 : server.loadTemplates(line.examples / "webserver" / "templates");
    const std::filesystem::path catalog = line.examples / "webserver" / "samples.json";
    const bool startPage = !line.examples.empty() && std::filesystem::exists(catalog);
    if (startPage) {
        jx::tools::SamplePage page;
        page.printPort = line.printPort;
        for (jx::tools::SampleFiles& sample : jx::tools::ReadSampleCatalog(catalog)) {
            server.putTemplate(sample.rptid,
                               jx::TemplateText::encode(QByteArray::fromStdString(sample.templateXml)).toStdString());
            page.samples.push_back({sample.rptid, sample.rptname, std::move(sample.data)});
            ++templates;
        }
        server.setSamplePage(page);
    }
    auto outputMutex = std::make_shared<std::mutex>();
    server.setRequestObserver([outputMutex](const ReceivedRequest& request) { printRequest(*outputMutex, request); });
    server.start();

    std::cout << "jxwebserver listening on " << server.host() << server.contextPath() << '\n'
              << "  host:        " << server.host() << '\n'
              << "  contextpath: " << server.contextPath() << '\n'
              << "  servicepath: " << server.servicePath() << '\n'
              << "  imagepath:   " << server.pictureBase() << '\n'
              << "  data folder: " << dataDir.string() << '\n'
              << "  sample data: " << (options.sampleDb.empty() ? std::string("(none)") : options.sampleDb.string()) << '\n'
              << "  pictures:    " << (options.picturesDir.empty() ? std::string("(none)") : options.picturesDir.string()) << '\n'
              << "  templates:   " << templates << " loaded\n"
              << "  start page:  " << (startPage ? server.host() + server.contextPath() + "/" : std::string("(none)"))
              << (startPage ? " (print requests to JxPrint on port " + std::to_string(line.printPort) + ")" : std::string())
              << '\n'
              << "Stop with Ctrl+C." << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    std::cout << "jxwebserver stopped (" << (received == SIGINT ? "SIGINT" : "SIGTERM") << ")" << std::endl;
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const auto line = parse(argc, argv);
        if (!line) {
            usage(std::cout);
            return EXIT_SUCCESS;
        }
        return run(*line);
    } catch (const std::exception& e) {
        std::cerr << "jxwebserver: " << e.what() << '\n';
        usage(std::cerr);
        return EXIT_FAILURE;
    }
}
