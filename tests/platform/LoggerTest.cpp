#include "platform/log/Logger.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using jx::log::FileWriter;
using jx::log::Level;
using jx::log::Logger;

namespace {

QStringList linesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString dailyName(const QString& dir, const QString& base) {
    return dir + "/" + base + "_" + QDate::currentDate().toString("yyyy-MM-dd") + ".log";
}

} // namespace

// The logger is one per process, so the test runs its stages in order:
// lines held before the first writer, then lines after it, then a second writer.
TEST(Logger, HeldLinesReachFirstWriterThenEveryWriterGetsNewLines) {
    QTemporaryDir dir;
    Logger& log = Logger::instance();
    ASSERT_EQ(log.writerCount(), 0u);

    log.post(Level::Warning, QStringLiteral("早于写入器"));
    log.post(Level::Debug, QStringLiteral("second held line"));

    log.addFileWriter({dir.path() + "/first.log", true, true, 3});
    log.post(Level::Error, QStringLiteral("after first writer"));
    log.flush();

    const QString first = dailyName(dir.path(), "first");
    QStringList lines = linesOf(first);
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(\w+)\] (.*)$)"));
    const QStringList wantLevels{"Warning", "Debug", "Error"};
    const QStringList wantTexts{QStringLiteral("早于写入器"), "second held line", "after first writer"};
    for (int i = 0; i < 3; ++i) {
        auto m = stamp.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(m.captured(1), wantLevels[i]);
        EXPECT_EQ(m.captured(2), wantTexts[i]);
    }

    // A plain file writer that starts empty; it sees only lines after it attached.
    const QString second = dir.path() + "/sub/second.log";
    QDir().mkpath(dir.path() + "/sub");
    QFile old(second);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stale line\n");
    old.close();
    // A line still on its way when the second writer attaches stays the first file's.
    log.post(Level::Message, QStringLiteral("before second writer"));
    log.addFileWriter({second, false, false, 0});

    // Lines from several threads all arrive, none torn.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &log] {
            for (int i = 0; i < 250; ++i) log.post(Level::Message, QStringLiteral("t%1 line %2").arg(t).arg(i));
        });
    for (auto& t : threads) t.join();
    log.flush();

    EXPECT_EQ(linesOf(first).size(), 4 + 1000);
    const QStringList secondLines = linesOf(second);
    ASSERT_EQ(secondLines.size(), 1000);
    for (const QString& l : secondLines) EXPECT_TRUE(stamp.match(l).hasMatch()) << l.toStdString();
}

TEST(Logger, LevelNamesFollowTheScale) {
    const QStringList names{"Emergency", "Alert", "Fatal", "Error", "Warning", "Hint", "Message", "Debug"};
    for (int i = 0; i < names.size(); ++i) EXPECT_EQ(jx::log::levelName(static_cast<Level>(i)), names[i]);
}
