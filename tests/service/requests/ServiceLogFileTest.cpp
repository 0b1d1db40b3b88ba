// One writer for jxlog/JxPriny.log per process, whichever window adds it
// first; the other window's call leaves it as it is.
#include "platform/log/Logger.h"
#include "service/requests/ServiceLogFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace jx::service {
namespace {

QString logText(const QString& folder) {
    QString text;
    const QDir logs(QDir(folder).filePath(kServiceLogFolder));
    for (const QString& name : logs.entryList({QStringLiteral("JxPriny*.log")}, QDir::Files)) {
        QFile f(logs.filePath(name));
        if (f.open(QIODevice::ReadOnly)) text += QString::fromUtf8(f.readAll());
    }
    return text;
}

TEST(ServiceLogFile, TheSecondWindowSharesTheFirstWritersFile) {
    QTemporaryDir trayFolder;
    QTemporaryDir browserFolder;
    auto& logger = log::Logger::instance();
    const std::size_t writers = logger.writerCount();

    EXPECT_TRUE(AttachServiceLogFile(trayFolder.path()));
    EXPECT_EQ(logger.writerCount(), writers + 1);
    log::PostLog(log::Level::Alert, QStringLiteral("托盘窗口的日志"));
    EXPECT_FALSE(AttachServiceLogFile(browserFolder.path()));
    EXPECT_FALSE(AttachServiceLogFile(trayFolder.path()));
    EXPECT_EQ(logger.writerCount(), writers + 1);
    log::PostLog(log::Level::Alert, QStringLiteral("浏览器窗口的日志"));
    logger.flush();

    const QString text = logText(trayFolder.path());
    EXPECT_EQ(text.count(QStringLiteral("托盘窗口的日志")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("浏览器窗口的日志")), 1) << text.toStdString();
    EXPECT_FALSE(QDir(browserFolder.path()).exists(kServiceLogFolder));
    EXPECT_EQ(ServiceLogPath(QStringLiteral("/opt/jxprint")), QStringLiteral("/opt/jxprint/jxlog/JxPriny.log"));
}

} // namespace
} // namespace jx::service
