// One writer for .\jxlog\JxPriny.log of the current folder per process,
// whichever window adds it first; the other window's call leaves it as it is.
#include "platform/log/Logger.h"
#include "service/requests/ServiceLogFile.h"

#include "tests/support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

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


class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder) : previous_(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

TEST(ServiceLogFile, OneWriterInTheStartFoldersJxlogForOwnerAlone) {
    QTemporaryDir startFolder;
    QTemporaryDir laterFolder;
    // A log folder left open to others by an earlier version.
    const QString folder = QDir(startFolder.path()).filePath(kServiceLogFolder);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    auto& logger = log::Logger::instance();
    const std::size_t writers = logger.writerCount();

    {
        const CurrentFolder start(startFolder.path());
        EXPECT_EQ(ServiceLogPath(), QDir(startFolder.path()).absoluteFilePath(QStringLiteral("jxlog/JxPriny.log")));
        EXPECT_TRUE(AttachServiceLogFile());
    }
    EXPECT_EQ(logger.writerCount(), writers + 1);
    log::PostLog(log::Level::Alert, QStringLiteral("托盘窗口的日志"));
    {
        const CurrentFolder later(laterFolder.path());
        EXPECT_FALSE(AttachServiceLogFile());
    }
    EXPECT_EQ(logger.writerCount(), writers + 1);
    log::PostLog(log::Level::Alert, QStringLiteral("浏览器窗口的日志"));
    logger.flush();

    const QString text = logText(startFolder.path());
    EXPECT_EQ(text.count(QStringLiteral("托盘窗口的日志")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("浏览器窗口的日志")), 1) << text.toStdString();
    EXPECT_FALSE(QDir(laterFolder.path()).exists(kServiceLogFolder));
    EXPECT_EQ(jx::test::FileModeOf(folder), 0700u);
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) EXPECT_EQ(jx::test::FileModeOf(folder + QLatin1Char('/') + name), 0600u);
}

} // namespace
} // namespace jx::service
