// The program entry in this process, with hooks that record what the
// windows would do.
#include "service/startup/ProgramEntry.h"

#include "platform/instance/InstanceMutex.h"
#include "service/setup/ProgramLocation.h"
#include "service/setup/RegistryPaths.h"
#include "tests/service/support/LogCapture.h"
#include "tests/service/support/RegistrySandbox.h"
#include "tests/service/support/TestComLibraries.h"
#include "tests/support/RecordingPresenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace jx;
using namespace jx::service;
using namespace jx::test;
using Sandbox = jx::test::RegistrySandbox;

namespace {

class ProgramEntry : public ::testing::Test {
protected:
    void SetUp() override {
        place_.executablePath = sandbox_.scratch("program/JxPrint");
        place_.runtimeFolder = sandbox_.scratch("run");
        ASSERT_TRUE(QDir().mkpath(sandbox_.scratch("program")));
        ASSERT_TRUE(QDir().mkpath(place_.runtimeFolder));
        calls_ = sandbox_.scratch("calls.txt");
        qputenv("JX_TEST_REGISTRATION_LOG", calls_.toUtf8());
    }
    void TearDown() override { qunsetenv("JX_TEST_REGISTRATION_LOG"); }

    QString iniPath() const { return sandbox_.scratch("program/nerova.ini"); }
    void writeIni(const QByteArray& text) {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    EntryHooks hooks() {
        EntryHooks h;
        h.initializeApplication = [this] { events_.push_back("initialize"); };
        h.createBrowserShellWindow = [this] {
            events_.push_back("shell");
            TRegistry reg(KEY_READ);
            setUpBeforeShell_ = reg.OpenKey(kNewWindowsKey, false) && reg.ValueExists("PopupMgr");
        };
        h.createTrayServiceWindow = [this] { events_.push_back("tray"); };
        h.setMainFormOnTaskBar = [this](bool on) { events_.push_back(on ? "taskbar on" : "taskbar off"); };
        h.runMessageLoop = [this] {
            events_.push_back("run");
            return 5;
        };
        return h;
    }

    Sandbox sandbox_;
    EntryPlace place_;
    QString calls_;
    std::vector<std::string> events_;
    bool setUpBeforeShell_ = false;
};

const std::vector<std::string> kTrayPath{"initialize", "taskbar on", "tray", "run"};

} // namespace

TEST_F(ProgramEntry, NoAddressOpensTheTrayWindowAndTouchesNothing) {
    struct Case {
        const char* name;
        std::optional<QByteArray> ini;
    };
    const Case cases[] = {
        {"no nerova.ini", std::nullopt},
        {"empty file", QByteArray()},
        {"no server section", QByteArray("[系统设置]\nWEBSOCKET端口=9000\n")},
        {"no address key", QByteArray("[服务器]\r\n端口=1\r\n")},
        {"empty address", QByteArray("[服务器]\n地址=\n")},
        {"blanks only", QByteArray("[服务器]\n地址=   \t  \n")},
        {"control characters only", QByteArray("[服务器]\n地址=\x01\x02\x1f\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(iniPath());
        if (c.ini) writeIni(*c.ini);
        events_.clear();
        RecordedBoxes boxes;
        LogCapture log;
        EXPECT_EQ(RunProgramEntry(hooks(), place_), 5);
        EXPECT_EQ(events_, kTrayPath);
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_TRUE(log.lines().empty());
        EXPECT_FALSE(QFileInfo::exists(sandbox_.folder())) << "the registry was used";
        EXPECT_EQ(QFileInfo::exists(iniPath()), c.ini.has_value());
    }
}

TEST_F(ProgramEntry, AddressSetsUpTheWorkstationThenOpensTheBrowserWindow) {
    ASSERT_TRUE(QFile::copy(kSucceedingComLibrary, sandbox_.scratch("program/libostrel.so")));
    ASSERT_TRUE(QFile::copy(kSucceedingComLibrary, sandbox_.scratch("program/libjxinterface.so")));
    writeIni("[服务器]\n地址=\x01 http://192.168.10.20:8080/nerova/ \x02\n[系统设置]\nWEBSOCKET端口=8881\n");
    RecordedBoxes boxes;
    LogCapture log;

    EXPECT_EQ(RunProgramEntry(hooks(), place_), 5);
    EXPECT_EQ(events_, (std::vector<std::string>{"initialize", "shell", "run"}));
    EXPECT_TRUE(setUpBeforeShell_);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{LogLine("Alert", QStringLiteral("ostrel.dll注册成功")),
                                                     LogLine("Alert", QStringLiteral("jxinterface.dll注册成功"))}));
    EXPECT_EQ(RegistrationCalls(calls_).size(), 2);

    // The autostart entry is named by the default title of "JxPrint".
    EXPECT_EQ(sandbox_.dump(HKEY_LOCAL_MACHINE),
              (std::vector<std::string>{Sandbox::row(kRunKey, "Jxprint", place_.executablePath)}));
    const auto user = sandbox_.dump(HKEY_CURRENT_USER);
    const QString range1 = kRangesKey + QStringLiteral("\\Range1");
    for (const std::string& row :
         {Sandbox::row(range1, ":Range", QStringLiteral("192.168.10.20")), Sandbox::row(kNewWindowsKey, "PopupMgr", 0),
          Sandbox::row(kTrustedZoneKey, "1409", 0),
          Sandbox::row(kBrowserEmulationKey, ExecutableFileName(RunningExecutablePath()), 10000)})
        EXPECT_NE(std::find(user.begin(), user.end(), row), user.end()) << row;
}

TEST_F(ProgramEntry, SecondInstanceShowsTheBoxAndDoesNothingElse) {
    writeIni("[服务器]\n地址=http://192.168.10.20:8080/nerova/\n");
    const InstanceMutex first(kInstanceMutexName, place_.runtimeFolder);
    ASSERT_TRUE(first.acquired());
    RecordedBoxes boxes;
    LogCapture log;

    EXPECT_EQ(RunProgramEntry(hooks(), place_), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const auto box = boxes.shown().front();
    EXPECT_EQ(box.text, QStringLiteral("您已开启了前置程序，无需重复打开JxPrint"));
    EXPECT_EQ(box.caption, QStringLiteral("提示信息"));
    EXPECT_EQ(box.icon, desktop::Icon::Information);
    EXPECT_EQ(box.buttons, desktop::Buttons::Ok);
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(QFileInfo::exists(sandbox_.folder()));
}

// The box names the executable with its extension, without its folder.
TEST_F(ProgramEntry, SecondInstanceBoxNamesTheExecutableFile) {
    place_.executablePath = sandbox_.scratch("program/JxPrint.v2.bin");
    const InstanceMutex first(kInstanceMutexName, place_.runtimeFolder);
    RecordedBoxes boxes;
    RunProgramEntry(hooks(), place_);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().front().text, QStringLiteral("您已开启了前置程序，无需重复打开JxPrint.v2.bin"));
}

// A mutex that cannot be made does not stop the start.
TEST_F(ProgramEntry, UnusableMutexStartsUnguarded) {
    place_.runtimeFolder = sandbox_.scratch("no/such/folder");
    RecordedBoxes boxes;
    EXPECT_EQ(RunProgramEntry(hooks(), place_), 5);
    EXPECT_EQ(events_, kTrayPath);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(DefaultApplicationTitle, FileNameUpToTheFirstDotTheRestInLowerCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/jxprint/JxPrint", "Jxprint"}, {"C/JxPrint.exe", "Jxprint"}, {"/x/JXPRINT.v2.exe", "Jxprint"},
        {"/x/jxprint", "jxprint"},          {"/x/前置PRINT.exe", "前置print"}, {"/x/.hidden", ""},
    };
    for (const auto& [path, title] : cases) EXPECT_EQ(DefaultApplicationTitle(QString::fromUtf8(path)), QString::fromUtf8(title)) << path;
}
