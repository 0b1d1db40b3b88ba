// How lines reach the files: without flush() while lines keep coming and
// once they stop, everything posted before a flush() under steady load, every
// line of a process that ends without flushing, and long bursts intact.
#include "LogFileLines.h"

#include "platform/log/LogText.h"
#include "platform/log/Logger.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using jx::log::Level;
using jx::log::Logger;
using jx::log::PostLog;
using jx::log::test::linesPerThread;
using jx::log::test::logTexts;

namespace {

// Attaches a plain, emptied file to this process's logger.
QString attachPlainFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("delivery.log"));
    Logger::instance().addFileWriter({path, false, false, 0});
    return path;
}

// Polls the file until `text` is one of its lines; a generous bound only
// keeps a broken writer from hanging the test.
bool appears(const QString& path, const QString& text, const std::function<bool()>& stillWanted = {}) {
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (logTexts(path).contains(text)) return true;
        if (stillWanted && !stillWanted()) return false;
        QThread::msleep(5);
    }
    return false;
}

} // namespace

TEST(LoggerDelivery, LineReachesTheFileWithoutFlush) {
    QTemporaryDir dir;
    const QString path = attachPlainFile(dir);
    PostLog(Level::Hint, QStringLiteral("单独一行"));
    EXPECT_TRUE(appears(path, QStringLiteral("单独一行")));
}

// The writer went idle before any file was attached and nothing was held for
// it: the first line after the attach must still wake it.
TEST(LoggerDelivery, ALineAfterAttachingToAnIdleWriterReachesTheFile) {
    Logger::instance();
    QThread::msleep(200);  // the writer is waiting by now
    QTemporaryDir dir;
    const QString path = attachPlainFile(dir);
    QThread::msleep(50);
    PostLog(Level::Hint, QStringLiteral("空闲之后"));
    EXPECT_TRUE(appears(path, QStringLiteral("空闲之后")));
}

// A steady stream never lets the writer idle; written lines must still reach
// the file while it goes on.
TEST(LoggerDelivery, LinesReachTheFileWhileTheStreamGoesOn) {
    QTemporaryDir dir;
    const QString path = attachPlainFile(dir);
    PostLog(Level::Hint, QStringLiteral("marker"));
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    std::thread stream([&] {
        for (QDeadlineTimer limit(15000); !stop && !limit.hasExpired(); QThread::msleep(2))
            PostLog(Level::Debug, QStringLiteral("s %1").arg(posted++));
    });
    const bool seen = appears(path, QStringLiteral("marker"), [&] { return !stop; });
    const bool streaming = posted > 0;
    stop = true;
    stream.join();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(streaming);
}

// Posters never pause; each flush() must cover every line posted before it.
TEST(LoggerDelivery, FlushUnderSteadyLoadCoversEveryEarlierLine) {
    QTemporaryDir dir;
    const QString path = attachPlainFile(dir);
    constexpr int kThreads = 3;
    std::atomic<bool> stop{false};
    std::vector<std::atomic<int>> posted(kThreads);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; !stop; ++i) {
                PostLog(Level::Message, QStringLiteral("t%1 %2 稳定负载").arg(t).arg(i));
                posted[t] = i + 1;
                if (i % 16 == 15) QThread::msleep(1);
            }
        });
    for (int round = 0; round < 10; ++round) {
        std::vector<int> before;
        for (auto& count : posted) before.push_back(count);
        Logger::instance().flush();
        bool inOrder = false;
        const std::vector<int> inFile = linesPerThread(logTexts(path), kThreads, inOrder);
        EXPECT_TRUE(inOrder) << "round " << round;
        for (int t = 0; t < kThreads; ++t) EXPECT_GE(inFile[t], before[t]) << "round " << round << " thread " << t;
        QThread::msleep(20);
    }
    stop = true;
    for (auto& poster : posters) poster.join();
    Logger::instance().flush();
    bool inOrder = false;
    const std::vector<int> inFile = linesPerThread(logTexts(path), kThreads, inOrder);
    EXPECT_TRUE(inOrder);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(inFile[t], posted[t]);
}

TEST(LoggerDelivery, ProcessEndingWithoutFlushWritesEveryLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("exit.log"));
    constexpr int kThreads = 4, kLines = 20000;
    QProcess probe;
    probe.start(QStringLiteral(JX_LOG_EXIT_PROBE), {path, QString::number(kThreads), QString::number(kLines)});
    ASSERT_TRUE(probe.waitForFinished(60000));
    ASSERT_EQ(probe.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(probe.exitCode(), 0);
    const QStringList texts = logTexts(path);
    EXPECT_EQ(texts.size(), kThreads * kLines);
    bool inOrder = false;
    const std::vector<int> inFile = linesPerThread(texts, kThreads, inOrder);
    EXPECT_TRUE(inOrder);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(inFile[t], kLines) << "thread " << t;
}

// A burst far beyond what wakes the writer early, with a text larger than the
// buffers keep and characters outside the basic plane, arrives whole and in order.
TEST(LoggerDelivery, LongBurstArrivesWholeAndInOrder) {
    QTemporaryDir dir;
    const QString path = attachPlainFile(dir);
    const QString large = QString(600000, QChar(u'长'));
    QStringList sent;
    for (int i = 0; i < 50000; ++i) {
        if (i == 25000) sent.push_back(large);
        sent.push_back(QStringLiteral("第%1行 \U0001F600 end").arg(i));
    }
    for (const QString& text : sent) PostLog(Level::Message, text);
    Logger::instance().flush();
    const QStringList texts = logTexts(path);
    ASSERT_EQ(texts.size(), sent.size());
    // The large line is cut to what a line holds; every other arrives whole.
    for (int i = 0; i < sent.size(); ++i) ASSERT_EQ(texts[i], jx::log::CapLogText(sent[i])) << "line " << i;
}

// A line posted as prefix and text reads as the one text they make, cut like
// any other when together they are longer than a line holds.
TEST(LoggerDelivery, PrefixAndTextMakeOneLine) {
    QTemporaryDir dir;
    const QString path = attachPlainFile(dir);
    const QString prefix = QStringLiteral("OnMessage：");
    const QStringList texts{QStringLiteral("你好 \"1\""), QString(), QString(jx::log::kMaxLogTextChars, QChar(u'长'))};
    for (const QString& text : texts) Logger::instance().post(Level::Warning, prefix, text);
    Logger::instance().flush();
    QStringList expected;
    for (const QString& text : texts) expected << jx::log::CapLogText(prefix + text);
    EXPECT_EQ(logTexts(path), expected);
}
