#include "TrayWindowFixture.h"

#include "tests/service/requests/PrintClients.h"

#include <QDir>
#include <QFile>

namespace jx::test {

void TrayWindowFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("program")));
    qputenv("JX_FLASH_POLICY_PORT", "0");
    // The protocol log goes to jxlog/ of the current folder.
    previousFolder_ = QDir::currentPath();
    QDir::setCurrent(dir.path());
}

void TrayWindowFixture::TearDown() {
    QDir::setCurrent(previousFolder_);
    qunsetenv("JX_FLASH_POLICY_PORT");
}

void TrayWindowFixture::writeIni(const QByteArray& text) {
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

QString TrayWindowFixture::iniText() const {
    QFile f(iniPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

quint16 TrayWindowFixture::writeFreePortIni() {
    const quint16 port = FreeLocalPort();
    writeIni("[系统设置]\nWEBSOCKET端口=" + QByteArray::number(port) + "\n");
    return port;
}

std::unique_ptr<service::TfrmMain> TrayWindowFixture::create() {
    service::TrayWindowHooks hooks;
    hooks.openBrowserShellWindow = [this] {
        ++browserOpened;
        if (onOpenBrowser) onOpenBrowser();
    };
    hooks.terminateApplication = [this] { ++terminated; };
    return std::make_unique<service::TfrmMain>(
        std::move(hooks), service::TrayWindowPlace{programFolder(), programFolder() + QStringLiteral("/JxPrint")});
}

} // namespace jx::test
