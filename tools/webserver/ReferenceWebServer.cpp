#include "tools/webserver/ReferenceWebServer.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/Exception.h"
#include "tools/webserver/FormServices.h"
#include "tools/webserver/HttpListener.h"
#include "tools/webserver/PictureFolder.h"
#include "tools/webserver/SamplePage.h"
#include "tools/webserver/ServerState.h"
#include "tools/webserver/UrlText.h"
#include "tools/webserver/XmlText.h"

namespace jx::tools {
namespace {

struct Failure {
    FailureMode mode = FailureMode::None;
    std::string message;
};

using Observer = std::function<void(const ReceivedRequest&)>;

constexpr const char* kPictureService = "picture";

} // namespace

struct ReferenceWebServer::Impl {
    explicit Impl(Options o) : options(std::move(o)), state(options.dataDir), pictures(options.picturesDir) {}

    HttpReply handle(ReceivedRequest request);
    // location: where a redirect points (this server's address and the request target).
    std::optional<HttpReply> injectedFailure(const std::string& service, const std::string& location) const;
    HttpReply picture(const std::string& name) const;
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port); }  // with the mutex held

    const Options options;
    ServerState state;
    const PictureFolder pictures;

    mutable std::mutex mutex;  // guards everything below but the listener
    std::vector<ReceivedRequest> log;
    std::map<std::string, Failure> failures;
    std::shared_ptr<const Observer> observer;
    std::string sqlDatasetName;
    std::shared_ptr<const std::string> startPage;  // HTML; null: none
    uint16_t port = 0;

    std::unique_ptr<HttpListener> listener;  // last: stops before the rest goes
};

HttpReply ReferenceWebServer::Impl::handle(ReceivedRequest request) {
    std::shared_ptr<const Observer> notify;
    std::string datasetName;
    std::string location;
    std::shared_ptr<const std::string> page;
    {
        std::lock_guard lock(mutex);
        log.push_back(request);
        notify = observer;
        datasetName = sqlDatasetName;
        page = startPage;
        location = host() + request.target;
    }
    if (notify && *notify) (*notify)(request);

    if (request.method != "POST" && request.method != "GET") return textReply(405, "only POST and GET are served");
    const auto [path, query] = splitTarget(request.target);
    const QueryParameters parameters = parseQuery(query);
    // A client that followed one of our redirects gets the real answer.
    const bool redirected = queryValue(parameters, "redirected") == std::optional<std::string>("1");

    const std::string& context = options.contextPath;
    if (page && request.method == "GET" && (path == context || path == context + "/" || path == context + "/index.html"))
        return HttpReply{200, "text/html; charset=utf-8", {}, *page};
    if (path == context + "/formservice") {
        const std::string service = queryValue(parameters, "service").value_or(std::string{});
        if (!redirected)
            if (auto failure = injectedFailure(service, location)) return *failure;
        return answerFormService({state, options.sampleDb, datasetName}, service, parameters, request.body);
    }
    const std::string picturePrefix = context + "/pictures/";
    if (path.substr(0, picturePrefix.size()) == picturePrefix) {
        if (!redirected)
            if (auto failure = injectedFailure(kPictureService, location)) return *failure;
        return picture(formDecode(path.substr(picturePrefix.size())));
    }
    return textReply(404, "not found: " + std::string(path));
}

std::optional<HttpReply> ReferenceWebServer::Impl::injectedFailure(const std::string& service,
                                                                   const std::string& location) const {
    Failure failure;
    {
        std::lock_guard lock(mutex);
        const auto found = failures.find(service);
        if (found == failures.end()) return std::nullopt;
        failure = found->second;
    }
    const std::string message = failure.message.empty() ? "simulated failure of " + service : failure.message;
    switch (failure.mode) {
    case FailureMode::Status500:
        return textReply(500, message);
    case FailureMode::ErrMsg:
        return xmlReply(errmsgReply(message));
    case FailureMode::Redirect: {
        const char* separator = location.find('?') == std::string::npos ? "?" : "&";
        HttpReply reply = textReply(302, "moved");
        reply.headers.emplace_back("Location", location + separator + "redirected=1");
        return reply;
    }
    case FailureMode::None:
        break;
    }
    return std::nullopt;
}

HttpReply ReferenceWebServer::Impl::picture(const std::string& name) const {
    auto lookup = pictures.find(name);
    switch (lookup.outcome) {
    case PictureFolder::Outcome::Found:
        return HttpReply{200, lookup.contentType, {}, std::move(lookup.bytes)};
    case PictureFolder::Outcome::Refused:
        return textReply(403, "refused picture name: " + name);
    case PictureFolder::Outcome::Missing:
        break;
    }
    return textReply(404, "no such picture: " + name);
}

ReferenceWebServer::ReferenceWebServer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

ReferenceWebServer::~ReferenceWebServer() { stop(); }

void ReferenceWebServer::start() {
    if (impl_->listener) return;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    impl_->listener = std::make_unique<HttpListener>(
        impl_->options.port, [impl = impl_.get()](ReceivedRequest request) { return impl->handle(std::move(request)); },
        threads);
    std::lock_guard lock(impl_->mutex);
    impl_->port = impl_->listener->port();
}

void ReferenceWebServer::stop() { impl_->listener.reset(); }

uint16_t ReferenceWebServer::port() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->port;
}

std::string ReferenceWebServer::host() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->host();
}

std::string ReferenceWebServer::contextPath() const { return impl_->options.contextPath; }
std::string ReferenceWebServer::pictureBase() const { return host() + contextPath() + "/pictures/"; }
std::string ReferenceWebServer::servicePath() const { return host() + contextPath() + "/formservice?from=print"; }

std::vector<ReceivedRequest> ReferenceWebServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

void ReferenceWebServer::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->log.clear();
}

void ReferenceWebServer::setFailure(const std::string& service, FailureMode mode, std::string message) {
    std::lock_guard lock(impl_->mutex);
    if (mode == FailureMode::None)
        impl_->failures.erase(service);
    else
        impl_->failures[service] = Failure{mode, std::move(message)};
}

void ReferenceWebServer::clearFailures() {
    std::lock_guard lock(impl_->mutex);
    impl_->failures.clear();
}

void ReferenceWebServer::putTemplate(const std::string& rptid, const std::string& templateText) {
    impl_->state.putTemplate(rptid, templateText);
}

std::optional<std::string> ReferenceWebServer::templateText(const std::string& rptid) const {
    return impl_->state.templateText(rptid);
}

void ReferenceWebServer::setPrintedCount(const std::string& billno, const std::string& rptid, int count) {
    impl_->state.setPrintedCount(billno, rptid, count);
}

std::vector<PrintRecord> ReferenceWebServer::printRecords() const { return impl_->state.printRecords(); }

int ReferenceWebServer::printedCount(const std::string& billno, const std::string& rptid) const {
    return impl_->state.printedCount(billno, rptid);
}

int ReferenceWebServer::loadTemplates(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    int stored = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in) throw Exception(QString::fromStdString("cannot read " + entry.path().string()));
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        impl_->state.putTemplate(entry.path().stem().string(), text);
        ++stored;
    }
    return stored;
}

void ReferenceWebServer::setRequestObserver(std::function<void(const ReceivedRequest&)> observer) {
    std::lock_guard lock(impl_->mutex);
    impl_->observer = std::make_shared<const Observer>(std::move(observer));
}

void ReferenceWebServer::setSamplePage(const SamplePage& page) {
    auto html = std::make_shared<const std::string>(RenderSamplePage(page, impl_->options.contextPath));
    std::lock_guard lock(impl_->mutex);
    impl_->startPage = std::move(html);
}

void ReferenceWebServer::setSqlDatasetName(std::string name) {
    std::lock_guard lock(impl_->mutex);
    impl_->sqlDatasetName = std::move(name);
}

} // namespace jx::tools
