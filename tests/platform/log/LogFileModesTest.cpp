// Log folders and files are the user's alone, also when they were made
// before with looser modes; one line holds at most so much of a text.
#include "LogFileLines.h"

#include "platform/log/LogText.h"
#include "platform/log/Logger.h"

#include <QDate>
#include "tests/support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using jx::log::CapLogText;
using jx::log::kMaxLogTextChars;
using jx::log::Logger;

namespace {


struct ModeCase {
    const char* name;
    bool exists;   // folder and file made before, open to everybody
    bool daily;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class LogFileModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(LogFileModes, FolderIsPrivateAndFilesAreOwnerOnly) {
    const ModeCase& c = GetParam();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("jxlog"));
    const QString file = folder + QStringLiteral("/service.log");
    if (c.exists) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        // The file the writer appends to: a daily one carries the date.
        QFile f(c.daily ? folder + QStringLiteral("/service_%1.log").arg(QDate::currentDate().toString(Qt::ISODate))
                        : file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(f.fileName()).constData(), 0666), 0);
    }
    Logger::instance().addFileWriter({file, true, c.daily, 0});
    jx::log::PostLog(jx::log::Level::Hint, QStringLiteral("一行"));
    Logger::instance().flush();

    EXPECT_EQ(jx::test::FileModeOf(folder), 0700u);
    const QStringList written = QDir(folder).entryList(QDir::Files);
    ASSERT_FALSE(written.isEmpty());
    for (const QString& name : written) EXPECT_EQ(jx::test::FileModeOf(folder + QLatin1Char('/') + name), 0600u) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Writers, LogFileModes,
                         ::testing::Values(ModeCase{"NewPlainFile", false, false},
                                           ModeCase{"ExistingPlainFile", true, false},
                                           ModeCase{"NewDailyFile", false, true},
                                           ModeCase{"ExistingFolderDailyFile", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A shared folder such as /tmp keeps its mode; only the file is narrowed.
TEST(LogFileModesShared, StickyFolderIsLeftAsItIs) {
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString file = shared + QStringLiteral("/x.log");
    Logger::instance().addFileWriter({file, true, false, 0});
    jx::log::PostLog(jx::log::Level::Hint, QStringLiteral("x"));
    Logger::instance().flush();
    EXPECT_EQ(jx::test::FileModeOf(shared), 01777u);
    EXPECT_EQ(jx::test::FileModeOf(file), 0600u);
}

struct CapCase {
    const char* name;
    QString text;
    QString logged;
};

void PrintTo(const CapCase& c, std::ostream* out) { *out << c.name; }

class LogTextCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(LogTextCap, KeepsTheStartAndCountsTheRestInBytes) {
    EXPECT_EQ(CapLogText(GetParam().text, 4), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LogTextCap,
    ::testing::Values(CapCase{"Short", QStringLiteral("abcd"), QStringLiteral("abcd")},
                      CapCase{"Ascii", QStringLiteral("abcdefg"), QStringLiteral("abcd…（其余 3 字节未记录）")},
                      CapCase{"ChineseRestInUtf8Bytes", QStringLiteral("打印请求格式无效"),
                              QStringLiteral("打印请求…（其余 12 字节未记录）")},
                      CapCase{"NoHalfSurrogatePair", QStringLiteral("abc😀d"), QStringLiteral("abc…（其余 5 字节未记录）")}),
    [](const auto& info) { return std::string(info.param.name); });

// Every line is capped where it is posted, whoever posts it.
TEST(LogTextCapInFile, ALongLineIsCutInTheFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("long.log"));
    Logger::instance().addFileWriter({file, false, false, 0});
    const QString text = QString(kMaxLogTextChars, QLatin1Char('x')) + QString(1000, QLatin1Char('y'));
    jx::log::PostLog(jx::log::Level::Message, text);
    Logger::instance().flush();
    const QStringList lines = jx::log::test::logTexts(file);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], QString(kMaxLogTextChars, QLatin1Char('x')) + QStringLiteral("…（其余 1000 字节未记录）"));
}

} // namespace
