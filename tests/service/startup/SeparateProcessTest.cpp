// The program entry in processes of their own: the copy of a probe program
// named JxPrint in a program folder, as it is installed.
#include "service/setup/RegistryPaths.h"
#include "service/startup/ProgramEntry.h"
#include "tests/service/support/LogCapture.h"
#include "tests/service/support/RegistrySandbox.h"
#include "tests/service/support/TestComLibraries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace jx;
using namespace jx::service;
using namespace jx::test;
using Sandbox = jx::test::RegistrySandbox;

namespace {

constexpr uid_t kNobody = 65534;

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class SeparateProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Open to an ordinary user too, for the run without administrator rights.
        for (const char* folder : {"program", "registry", "run", "out"}) ASSERT_TRUE(QDir(dir_.path()).mkpath(folder));
        for (const char* folder : {"", "program"}) chmod(QFile::encodeName(path(folder)).constData(), 0755);
        for (const char* folder : {"registry", "run", "out"}) chmod(QFile::encodeName(path(folder)).constData(), 0777);

        program_ = path("program/JxPrint");
        ASSERT_TRUE(QFile::copy(QStringLiteral(JX_SERVICE_PROBE), program_));
        ASSERT_TRUE(QFile::setPermissions(program_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                        QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                        QFileDevice::ReadOther | QFileDevice::ExeOther));
        ASSERT_TRUE(QFile::copy(kSucceedingComLibrary, path("program/libostrel.so")));
        ASSERT_TRUE(QFile::copy(kSucceedingComLibrary, path("program/libjxinterface.so")));
        writeIni("[服务器]\n地址=http://192.168.10.20:8080/nerova/\n");
        qputenv("JX_REGISTRY_DIR", path("registry").toUtf8());  // for reading the hives here
    }
    void TearDown() override { qunsetenv("JX_REGISTRY_DIR"); }

    QString path(const QString& name) const { return name.isEmpty() ? dir_.path() : dir_.filePath(name); }
    void writeIni(const QByteArray& text) {
        QFile f(path("program/nerova.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.setPermissions(f.permissions() | QFileDevice::ReadOther);
    }
    QString logOf(int run) const { return path(QStringLiteral("out/run%1.log").arg(run)); }

    std::unique_ptr<QProcess> start(int run, const QStringList& args, bool unprivileged = false) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("JX_REGISTRY_DIR", path("registry"));
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.insert("JX_TEST_LOG_FILE", logOf(run));
        env.insert("JX_TEST_REGISTRATION_LOG", path("out/calls.txt"));
        process->setProcessEnvironment(env);
        if (unprivileged && geteuid() == 0) {
            process->setChildProcessModifier([] {
                if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(99);
            });
        }
        process->start(program_, args);
        EXPECT_TRUE(process->waitForStarted(30000)) << process->errorString().toStdString();
        return process;
    }

    // Output lines up to and including `last`.
    static QStringList readUntil(QProcess& process, const QString& last) {
        QStringList lines;
        while (!lines.contains(last)) {
            if (!process.canReadLine() && !process.waitForReadyRead(30000)) break;
            while (process.canReadLine()) lines << QString::fromUtf8(process.readLine()).trimmed();
        }
        return lines;
    }

    static QStringList finish(QProcess& process) {
        EXPECT_TRUE(process.waitForFinished(30000));
        return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir_;
    QString program_;
};

const QStringList kShellRun{"initialize", "shell", "run", "exit 3"};

} // namespace

TEST_F(SeparateProcess, SecondStartIsRefusedWithTheBoxAndTouchesNothing) {
    auto first = start(1, {"entry", "hold"});
    EXPECT_EQ(readUntil(*first, "run"), (QStringList{"initialize", "shell", "run"}));

    const QStringList watched{path("registry/HKLM.db"), path("registry/HKCU.db"), path("program/nerova.ini"),
                              path("out/calls.txt")};
    std::vector<QByteArray> before;
    for (const QString& file : watched) before.push_back(contentOf(file));
    ASSERT_EQ(before[0].left(15), QByteArray("SQLite format 3"));

    auto second = start(2, {"entry"});
    EXPECT_EQ(finish(*second), (QStringList{QStringLiteral("box 提示信息|1|0|您已开启了前置程序，无需重复打开JxPrint"),
                                            "exit 0"}));
    EXPECT_EQ(second->exitCode(), 0);
    for (qsizetype i = 0; i < watched.size(); ++i)
        EXPECT_EQ(contentOf(watched[i]), before[i]) << watched[i].toStdString();
    EXPECT_TRUE(ReadLogLines(logOf(2)).empty());
    EXPECT_EQ(QDir(path("registry")).entryList(QDir::Files), (QStringList{"HKCU.db", "HKLM.db"}));

    // When the first ends, the next start is the first instance again.
    first->closeWriteChannel();
    EXPECT_EQ(finish(*first), (QStringList{"exit 3"}));
    EXPECT_EQ(first->exitCode(), 3);
    auto third = start(3, {"entry"});
    EXPECT_EQ(finish(*third), kShellRun);
}

TEST_F(SeparateProcess, KilledFirstInstanceLeavesNoMutexBehind) {
    writeIni("");  // the tray path: nothing to wait for
    auto first = start(1, {"entry", "hold"});
    EXPECT_EQ(readUntil(*first, "run"), (QStringList{"initialize", "taskbar 1", "tray", "run"}));
    first->kill();
    EXPECT_TRUE(first->waitForFinished(30000));

    auto next = start(2, {"entry"});
    EXPECT_EQ(finish(*next), (QStringList{"initialize", "taskbar 1", "tray", "run", "exit 3"}));
}

// Installed JxPrint started with an address: the autostart entry named by
// the default title, the feature values named by the executable file, the
// libraries of its folder registered.
TEST_F(SeparateProcess, InstalledProgramWritesItsOwnNames) {
    auto run = start(1, {"entry"});
    EXPECT_EQ(finish(*run), kShellRun);
    const QString exe = QFileInfo(program_).canonicalFilePath();
    EXPECT_EQ(Sandbox::dump(HKEY_LOCAL_MACHINE), (std::vector<std::string>{Sandbox::row(kRunKey, "Jxprint", exe)}));
    const auto user = Sandbox::dump(HKEY_CURRENT_USER);
    ASSERT_GE(user.size(), 3u);
    EXPECT_EQ(user[0], Sandbox::row(kBrowserEmulationKey, "JxPrint", 10000));
    EXPECT_EQ(user[1], Sandbox::row(kWebSocketConnectionsKey, "JxPrint", 100));
    EXPECT_EQ(user[2], Sandbox::row(kWebSocketConnectionsKey, "iexplore.exe", 100));
    EXPECT_EQ(RegistrationCalls(path("out/calls.txt")),
              (QStringList{"succeeding " + QFileInfo(path("program/libostrel.so")).canonicalFilePath(),
                           "succeeding " + QFileInfo(path("program/libjxinterface.so")).canonicalFilePath()}));
    EXPECT_EQ(ReadLogLines(logOf(1)), (std::vector<std::string>{LogLine("Alert", QStringLiteral("ostrel.dll注册成功")),
                                                                LogLine("Alert", QStringLiteral("jxinterface.dll注册成功"))}));
}

// Without administrator rights the machine hive cannot be written: the
// autostart step does nothing and says nothing, the version is not read
// (its key asks for write access), and the user's own steps still run.
TEST_F(SeparateProcess, WithoutAdministratorRightsMachineStepsDoNothing) {
    {
        TRegistry machine(KEY_ALL_ACCESS);
        machine.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(machine.OpenKey(kInternetExplorerKey, true));
        machine.WriteString("Version", "9.0.8112.16421");
    }
    ASSERT_EQ(chmod(QFile::encodeName(path("registry/HKLM.db")).constData(), 0444), 0);
    const QByteArray machineBefore = contentOf(path("registry/HKLM.db"));

    auto run = start(1, {"entry"}, true);
    EXPECT_EQ(finish(*run), kShellRun);
    EXPECT_EQ(contentOf(path("registry/HKLM.db")), machineBefore);
    EXPECT_FALSE(QFileInfo::exists(path("registry/HKLM.db-journal")));

    const auto user = Sandbox::dump(HKEY_CURRENT_USER);
    ASSERT_GE(user.size(), 4u);
    EXPECT_EQ(user[0], Sandbox::row(kBrowserEmulationKey, "JxPrint", 10000));  // not 9000
    EXPECT_NE(std::find(user.begin(), user.end(), Sandbox::row(kNewWindowsKey, "PopupMgr", 0)), user.end());
    EXPECT_NE(std::find(user.begin(), user.end(), Sandbox::row(kTrustedZoneKey, "1001", 0)), user.end());
    // Only the registrations are logged: the unopened keys say nothing.
    EXPECT_EQ(ReadLogLines(logOf(1)), (std::vector<std::string>{LogLine("Alert", QStringLiteral("ostrel.dll注册成功")),
                                                                LogLine("Alert", QStringLiteral("jxinterface.dll注册成功"))}));
}
