#pragma once
// A browser shell window in this process with its own program folder
// (nerova.ini, jxlog), window folder and registry hives; boxes recorded and
// answered; the process end and the application's termination recorded
// instead of done.
#include "service/browser/TMainForm1.h"
#include "tests/service/support/RegistrySandbox.h"
#include "tests/support/RecordingPresenter.h"

#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

class QWebEnginePage;

namespace jx::test {

class ShellFixture : public ::testing::Test {
protected:
    void writeIni(const QString& section, const QString& key, const QString& value);
    // A free port on 127.0.0.1, written as the print server's port.
    quint16 useFreePort();

    std::unique_ptr<service::TMainForm1> makeWindow(const QStringList& arguments);

    // Shows the window and waits until the window system made it active.
    static void showActive(QWidget& window);
    // Runs the event loop until `done` holds; false when the time ran out.
    static bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000);
    // Lets the browser work for a while, before checking that something did not happen.
    static void settle(int ms) { waitFor([] { return false; }, ms); }
    // The page's answer to a script.
    static QVariant runScript(QWebEnginePage& page, const QString& script);
    // Waits until the window shows the test page at `url`, loaded.
    static bool waitForLoad(service::TMainForm1& window, const QString& url);

    // Box texts in order.
    std::vector<QString> boxTexts() const;

    QTemporaryDir program_;
    QTemporaryDir windows_;
    RegistrySandbox registry_;
    RecordedBoxes boxes_;
    std::vector<int> kills_;  // exit codes the window asked the process to end with
    int terminations_ = 0;    // requests to terminate the application
};

} // namespace jx::test
