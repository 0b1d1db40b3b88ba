#pragma once
// A tray service window on a program folder of its own (nerova.ini, jxlog),
// with the registry in a sandbox, recorded boxes, the service log captured
// and the hooks recorded.
#include "service/tray/TfrmMain.h"
#include "tests/support/QtPrinters.h"
#include "tests/service/support/LogCapture.h"
#include "tests/service/support/RegistrySandbox.h"
#include "tests/support/RecordingPresenter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace jx::test {

class TrayWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString programFolder() const { return dir.filePath(QStringLiteral("program")); }
    QString iniPath() const { return programFolder() + QStringLiteral("/nerova.ini"); }
    void writeIni(const QByteArray& text);
    QString iniText() const;
    // nerova.ini with a free port and no address.
    quint16 writeFreePortIni();

    std::unique_ptr<service::TfrmMain> create();

    QTemporaryDir dir;
    RegistrySandbox registry;
    RecordedBoxes boxes;
    std::function<void()> onOpenBrowser;  // what the browser shell window does while open
    int browserOpened = 0;
    int terminated = 0;

private:
    QString previousFolder_;
};

} // namespace jx::test
