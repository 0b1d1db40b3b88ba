// The environment steps for an address, and the browser window after them.
#include "service/setup/RunEnvironment.h"

#include "service/setup/AutoRunAndIEFeatures.h"
#include "service/setup/ProgramLocation.h"
#include "service/setup/RegistryPaths.h"
#include "tests/service/support/LogCapture.h"
#include "tests/service/support/RegistrySandbox.h"
#include "tests/service/support/TestComLibraries.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace jx;
using namespace jx::service;
using namespace jx::test;
using Sandbox = jx::test::RegistrySandbox;

namespace {

class RunEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        programFolder_ = sandbox_.scratch("program");
        ASSERT_TRUE(QDir().mkpath(programFolder_));
        calls_ = sandbox_.scratch("calls.txt");
        qputenv("JX_TEST_REGISTRATION_LOG", calls_.toUtf8());
    }
    void TearDown() override { qunsetenv("JX_TEST_REGISTRATION_LOG"); }

    QString install(const QString& library, const QString& name) {
        const QString target = programFolder_ + QLatin1Char('/') + name;
        EXPECT_TRUE(QFile::copy(library, target));
        return target;
    }

    // Creates the "browser window": records that it came, and whether the
    // set-up had finished by then.
    std::function<void()> shellWindow() {
        return [this] {
            ++shellWindows_;
            TRegistry reg(KEY_READ);
            popupBlockerOffAtShell_ = reg.OpenKey(kNewWindowsKey, false) && reg.ValueExists("PopupMgr");
        };
    }

    Sandbox sandbox_;
    QString programFolder_;
    QString calls_;
    int shellWindows_ = 0;
    bool popupBlockerOffAtShell_ = false;
};

} // namespace

// Everything the start-up writes for an address, after SetAutoRunAndIEFeatures
// and SetupRunEnvironment, and nothing more.
TEST_F(RunEnvironment, StartUpWritesExactlyTheTable) {
    const QString exe = ExecutableFileName(RunningExecutablePath());
    struct Case {
        const char* address;
        std::vector<std::string> site;
    };
    const QString range1 = kRangesKey + QStringLiteral("\\Range1");
    const QString domain = kDomainsKey + QStringLiteral("\\example.com");
    const Case cases[] = {
        {"http://192.168.10.20:8080/nerova/index.jsp",
         {Sandbox::row(range1, ":Range", QStringLiteral("192.168.10.20")), Sandbox::row(range1, "https", 2),
          Sandbox::row(range1, "http", 2)}},
        {"https://erp.example.com/nerova/", {Sandbox::row(domain, "https", 2), Sandbox::row(domain, "http", 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Sandbox sandbox;
        LogCapture log;
        SetAutoRunAndIEFeatures("Jxprint", "/opt/jxprint/JxPrint");
        SetupRunEnvironment(QString::fromUtf8(c.address), shellWindow(), programFolder_);

        std::vector<std::string> expected{
            Sandbox::row(kBrowserEmulationKey, exe, 10000), Sandbox::row(kWebSocketConnectionsKey, exe, 100),
            Sandbox::row(kWebSocketConnectionsKey, "iexplore.exe", 100), Sandbox::row(kNewWindowsKey, "PopupMgr", 0)};
        expected.insert(expected.end(), c.site.begin(), c.site.end());
        for (const char* action : {"1001", "1004", "1200", "1201", "1209", "120A", "120B", "1405", "1406", "1407",
                                   "2102", "2201", "1409"})
            expected.push_back(Sandbox::row(kTrustedZoneKey, action, 0));
        EXPECT_EQ(sandbox.dump(HKEY_CURRENT_USER), expected);
        EXPECT_EQ(sandbox.dump(HKEY_LOCAL_MACHINE),
                  (std::vector<std::string>{Sandbox::row(kRunKey, "Jxprint", QStringLiteral("/opt/jxprint/JxPrint"))}));
        EXPECT_TRUE(log.lines().empty());
    }
    EXPECT_EQ(shellWindows_, 2);
    EXPECT_TRUE(popupBlockerOffAtShell_);
}

TEST_F(RunEnvironment, RegistersOstrelThenJxInterfaceWhenPresent) {
    struct Case {
        const char* name;
        QString ostrel;       // library installed as libostrel.so, empty: none
        QString jxinterface;  // as libjxinterface.so
        QStringList calls;
        std::vector<std::string> lines;
    };
    const QString ostrelFile = programFolder_ + "/libostrel.so";
    const QString jxinterfaceFile = programFolder_ + "/libjxinterface.so";
    const std::string ostrelOk = LogLine("Alert", QStringLiteral("ostrel.dll注册成功"));
    const std::string jxinterfaceOk = LogLine("Alert", QStringLiteral("jxinterface.dll注册成功"));
    const Case cases[] = {
        {"both", kSucceedingComLibrary, kSucceedingComLibrary,
         {"succeeding " + ostrelFile, "succeeding " + jxinterfaceFile}, {ostrelOk, jxinterfaceOk}},
        {"ostrel refuses", kFailingComLibrary, kSucceedingComLibrary,
         {"failing " + ostrelFile, "succeeding " + jxinterfaceFile},
         {LogLine("Error", QStringLiteral("ostrel.dll注册失败：0x80004005")), jxinterfaceOk}},
        {"ostrel without entry point", kEntrylessComLibrary, kSucceedingComLibrary,
         {"succeeding " + jxinterfaceFile}, {jxinterfaceOk}},
        {"only jxinterface", QString(), kSucceedingComLibrary, {"succeeding " + jxinterfaceFile}, {jxinterfaceOk}},
        {"only ostrel", kSucceedingComLibrary, QString(), {"succeeding " + ostrelFile}, {ostrelOk}},
        {"none", QString(), QString(), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ostrelFile);
        QFile::remove(jxinterfaceFile);
        QFile::remove(calls_);
        if (!c.ostrel.isEmpty()) install(c.ostrel, "libostrel.so");
        if (!c.jxinterface.isEmpty()) install(c.jxinterface, "libjxinterface.so");
        LogCapture log;
        const int before = shellWindows_;
        SetupRunEnvironment(QStringLiteral("http://10.1.1.1/"), shellWindow(), programFolder_);
        EXPECT_EQ(RegistrationCalls(calls_), c.calls);
        EXPECT_EQ(log.lines(), c.lines);
        EXPECT_EQ(shellWindows_, before + 1);
        EXPECT_FALSE(IsLoaded(ostrelFile));
        EXPECT_FALSE(IsLoaded(jxinterfaceFile));
    }
}

TEST_F(RunEnvironment, BlankAddressSkipsEveryStepButStillCreatesTheWindow) {
    install(kSucceedingComLibrary, "libostrel.so");
    install(kSucceedingComLibrary, "libjxinterface.so");
    for (const QString& blank : {QString(), QStringLiteral("   "), QStringLiteral(" \t\r\n")}) {
        LogCapture log;
        SetupRunEnvironment(blank, shellWindow(), programFolder_);
        EXPECT_TRUE(log.lines().empty());
    }
    EXPECT_EQ(shellWindows_, 3);
    EXPECT_TRUE(RegistrationCalls(calls_).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(sandbox_.folder()));  // no hive was even made
}

// The tray window's browser button runs the steps alone; no window here.
TEST_F(RunEnvironment, StepsAloneWriteTheSiteAndRegister) {
    install(kSucceedingComLibrary, "libjxinterface.so");
    LogCapture log;
    RunEnvironmentSteps(QStringLiteral("http://www.example.com/"), programFolder_);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{LogLine("Alert", QStringLiteral("jxinterface.dll注册成功"))}));
    const auto rows = sandbox_.dump(HKEY_CURRENT_USER);
    EXPECT_NE(std::find(rows.begin(), rows.end(), Sandbox::row(kNewWindowsKey, "PopupMgr", 0)), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), Sandbox::row(kDomainsKey + "\\example.com", "http", 2)), rows.end());
    EXPECT_EQ(shellWindows_, 0);
}
