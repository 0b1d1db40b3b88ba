#pragma once
// A page of the web application shown in the browser shell window, with the
// browser interface library registered in the test's own registry: the page
// creates the library's objects from its script, the test calls the page's
// functions and reads what its handlers collected.
#include "service/browser/TMainForm1.h"
#include "tests/platform/activex/TestPages.h"
#include "tests/service/browser/ShellFixture.h"

#include <QStringList>
#include <memory>

namespace jx::test {

class ShellPage : public ShellFixture {
protected:
    void SetUp() override;

    // Serves `script` in a page named `name`, configures the window for that
    // page and shows it; null (and a failure) when it did not load.
    std::unique_ptr<service::TMainForm1> openPage(const QString& name, const QString& script);

    // The page's answer to an expression, as text.
    QString call(const QString& expression);
    // The array `name` of the page, read back.
    QStringList list(const QString& name);
    // Waits until the array holds at least `count` entries.
    bool waitForEntries(const QString& name, int count);

    TestPages pages_;
    std::unique_ptr<service::TMainForm1> window_;
};

} // namespace jx::test
