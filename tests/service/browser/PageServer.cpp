#include "tests/service/browser/PageServer.h"

#include <httplib.h>

#include <algorithm>
#include <mutex>
#include <thread>

namespace jx::test {

namespace {

// A page that fills the view, records mouse presses and context menu events
// in window.events, holds a link aimed at a new window in its top left
// corner, and tells the server that its script ran.
std::string pageText(const std::string& name) {
    return "<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + name +
           "</title></head>"
           "<body style='margin:0;height:100vh'>"
           "<a id='blank' href='other.html' target='_blank' "
           "style='display:block;width:200px;height:40px'>other</a>"
           "<script>"
           "window.events = [];"
           "document.addEventListener('mousedown', function (e) { events.push('down' + e.button); });"
           "document.addEventListener('contextmenu', function (e) { events.push('contextmenu'); });"
           "fetch('ran?page=" + name + "');"
           "</script></body></html>";
}

} // namespace

struct PageServer::State {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<std::string> requests;
};

PageServer::PageServer() : state_(std::make_unique<State>()) {
    State& s = *state_;
    // One request a connection, and no long wait on a connection the browser
    // opened ahead and never used: stopping the server waits for both.
    s.server.set_keep_alive_max_count(1);
    s.server.set_read_timeout(1, 0);
    s.server.set_logger([&s](const httplib::Request& request, const httplib::Response&) {
        std::lock_guard lock(s.mutex);
        std::string line = request.path;
        if (!request.params.empty()) {
            line += '?';
            for (const auto& [key, value] : request.params) line += key + '=' + value;
        }
        s.requests.push_back(line);
    });
    s.server.Get(R"(/jx/ran)", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    s.server.Get(R"(/jx/([\w.]+\.html))", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(pageText(request.matches[1]), "text/html; charset=utf-8");
    });
    s.port = s.server.bind_to_any_port("127.0.0.1");
    // Bound and listening already: the accept loop may start late.
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
}

PageServer::~PageServer() {
    state_->server.stop();
    state_->thread.join();
}

QString PageServer::url(const QString& name) const {
    return QStringLiteral("http://127.0.0.1:%1/jx/%2").arg(state_->port).arg(name);
}

std::vector<std::string> PageServer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

bool PageServer::scriptRan(const QString& name) const {
    const std::string wanted = "/jx/ran?page=" + name.toStdString();
    const auto all = requests();
    return std::find(all.begin(), all.end(), wanted) != all.end();
}

} // namespace jx::test
