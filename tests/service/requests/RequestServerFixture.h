#pragma once
// A print request server of either window style on a free port of
// 127.0.0.1, with its protocol log in a temporary folder, recorded boxes and
// the service log captured; plus a page connected to it.
#include "PrintClients.h"
#include "tests/support/QtPrinters.h"
#include "service/requests/PrintRequestServer.h"
#include "tests/service/support/LogCapture.h"
#include "tests/support/RecordingPresenter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace jx::test {

// What one frame brought about.
struct Served {
    QStringList replies;
    std::vector<std::string> log;                    // "[Level] text"
    std::vector<desktop::MessageBoxRequest> boxes;
};

class RequestServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The component of that style, started on a free port.
    service::PrintRequestServer& startServer(service::RequestStyle style);
    quint16 port() const { return port_; }

    // Sends `frame` from the page, then a frame the style always answers,
    // and waits for that answer: by then `frame` has been served completely
    // (text messages are handled one at a time). The answer's own reply, log
    // lines and box are left out.
    Served serve(const QString& frame);

    QString protocolLog();

    QTemporaryDir dir;
    std::unique_ptr<QObject> window;
    service::PrintRequestServer* requests = nullptr;
    std::unique_ptr<PrintClient> page;
    std::unique_ptr<RecordedBoxes> boxes = std::make_unique<RecordedBoxes>();

private:
    quint16 port_ = 0;
    QString previousFolder_;
};

// Starts `server` on a free port of 127.0.0.1 (retrying when another process
// took the port meanwhile) and returns the port.
quint16 StartOnFreePort(service::PrintRequestServer& server);

std::string Line(const char* level, const QString& text);

} // namespace jx::test
