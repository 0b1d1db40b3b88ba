#pragma once
// The web application's server for the browser tests, on 127.0.0.1: pages
// under /jx/ whose script reports back (GET /jx/ran?page=...), and a record
// of every path asked for.
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace httplib { class Server; }

namespace jx::test {

class PageServer {
public:
    PageServer();
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    // http://127.0.0.1:<port>/jx/<name>
    QString url(const QString& name = QStringLiteral("index.html")) const;
    // Paths with query asked for so far, in order.
    std::vector<std::string> requests() const;
    // Whether the script of page `name` has run (it asked for /jx/ran?page=name).
    bool scriptRan(const QString& name = QStringLiteral("index.html")) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace jx::test
