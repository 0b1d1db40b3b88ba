#pragma once
// Pages of the tests served over HTTP on 127.0.0.1; the same pages are also
// reachable under the origin http://localhost:<port>, which is another one.
#include <QString>
#include <memory>

namespace jx::test {

class TestPages {
public:
    TestPages();
    ~TestPages();
    TestPages(const TestPages&) = delete;
    TestPages& operator=(const TestPages&) = delete;

    // Serves `html` (UTF-8) at /<name>.
    void add(const QString& name, const QString& html);
    // http://127.0.0.1:<port>/<name>, or http://localhost:<port>/<name>.
    QString url(const QString& name, bool otherOrigin = false) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace jx::test
