#include "tests/platform/activex/TestPages.h"

#include <httplib.h>

#include <map>
#include <mutex>
#include <thread>

namespace jx::test {

struct TestPages::State {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::map<std::string, std::string> pages;
};

TestPages::TestPages() : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.server.set_keep_alive_max_count(1);
    s.server.set_read_timeout(1, 0);
    s.server.Get(R"(/([\w.]+))", [&s](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(s.mutex);
        const auto page = s.pages.find(request.matches[1]);
        if (page == s.pages.end()) {
            response.status = 404;
            return;
        }
        response.set_content(page->second, "text/html; charset=utf-8");
    });
    s.port = s.server.bind_to_any_port("127.0.0.1");
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
}

TestPages::~TestPages() {
    state_->server.stop();
    state_->thread.join();
}

void TestPages::add(const QString& name, const QString& html) {
    std::lock_guard lock(state_->mutex);
    state_->pages[name.toStdString()] = html.toStdString();
}

QString TestPages::url(const QString& name, bool otherOrigin) const {
    return QStringLiteral("http://%1:%2/%3")
        .arg(otherOrigin ? QStringLiteral("localhost") : QStringLiteral("127.0.0.1"))
        .arg(state_->port)
        .arg(name);
}

} // namespace jx::test
