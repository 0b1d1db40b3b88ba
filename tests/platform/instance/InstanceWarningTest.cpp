// A lock that cannot be taken for any reason but another instance (a link
// planted where the lock file belongs) lets the program start unguarded, and
// says so in the log at Warning level.
#include "platform/instance/InstanceMutex.h"
#include "platform/log/Logger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using jx::InstanceMutex;

namespace {

QString logText(const QString& path) {
    jx::log::Logger::instance().flush();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(InstanceMutexWarning, PlantedLinkIsLoggedAndTheStartGoesOn) {
    QTemporaryDir runtime;
    QTemporaryDir logs;
    const QString log = logs.filePath(QStringLiteral("service.log"));
    jx::log::Logger::instance().addFileWriter({log, false, false, 0});
    const QString target = logs.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(QFile::link(target, runtime.filePath(QStringLiteral("jxprint.lock"))));

    InstanceMutex mutex(QStringLiteral("jxprint"), runtime.path());
    EXPECT_EQ(mutex.state(), InstanceMutex::State::Unprotected);
    EXPECT_TRUE(mutex.isFirstInstance());
    EXPECT_FALSE(QFile::exists(target));  // the link was not followed
    const QString text = logText(log);
    EXPECT_TRUE(text.contains(QStringLiteral("[Warning] single-instance lock cannot be taken")) &&
                text.contains(runtime.filePath(QStringLiteral("jxprint.lock"))))
        << text.toStdString();
}

TEST(InstanceMutexWarning, AnotherInstanceIsNoWarning) {
    QTemporaryDir runtime;
    QTemporaryDir logs;
    const QString log = logs.filePath(QStringLiteral("service.log"));
    jx::log::Logger::instance().addFileWriter({log, false, false, 0});
    InstanceMutex first(QStringLiteral("jxprint"), runtime.path());
    ASSERT_TRUE(first.acquired());
    InstanceMutex second(QStringLiteral("jxprint"), runtime.path());
    EXPECT_EQ(second.state(), InstanceMutex::State::HeldElsewhere);
    jx::log::PostLog(jx::log::Level::Hint, QStringLiteral("end"));
    const QString text = logText(log);
    EXPECT_TRUE(text.contains(QStringLiteral("end")));
    EXPECT_FALSE(text.contains(QStringLiteral("Warning"))) << text.toStdString();
}

} // namespace
