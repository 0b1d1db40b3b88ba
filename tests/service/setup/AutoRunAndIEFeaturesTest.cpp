// The autostart entry and the Internet Explorer feature values.
#include "service/setup/AutoRunAndIEFeatures.h"

#include "service/setup/ProgramLocation.h"
#include "service/setup/RegistryPaths.h"
#include "tests/service/support/LogCapture.h"
#include "tests/service/support/RegistrySandbox.h"

#include <gtest/gtest.h>
#include <optional>

using namespace jx;
using namespace jx::service;
using jx::test::LogLine;
using Sandbox = jx::test::RegistrySandbox;

namespace {

QString thisExecutable() { return ExecutableFileName(RunningExecutablePath()); }

} // namespace

TEST(SetAutoRunAndIEFeatures, FreshMachineGetsExactlyTheTableValues) {
    Sandbox sandbox;
    jx::test::LogCapture log;
    SetAutoRunAndIEFeatures(QStringLiteral("Jxprint"), QStringLiteral("/opt/jx print/JxPrint"));

    EXPECT_EQ(sandbox.dump(HKEY_LOCAL_MACHINE),
              (std::vector<std::string>{Sandbox::row(kRunKey, "Jxprint", QStringLiteral("/opt/jx print/JxPrint"))}));
    // The version key is asked for with creation, like every set-up key.
    EXPECT_TRUE(sandbox.keyExists(HKEY_LOCAL_MACHINE, kInternetExplorerKey));
    EXPECT_EQ(sandbox.dump(HKEY_CURRENT_USER),
              (std::vector<std::string>{Sandbox::row(kBrowserEmulationKey, thisExecutable(), 10000),
                                        Sandbox::row(kWebSocketConnectionsKey, thisExecutable(), 100),
                                        Sandbox::row(kWebSocketConnectionsKey, "iexplore.exe", 100)}));
    EXPECT_TRUE(log.lines().empty());

    // Running again rewrites the same values and adds nothing.
    SetAutoRunAndIEFeatures(QStringLiteral("Jxprint"), QStringLiteral("/opt/jx print/JxPrint"));
    EXPECT_EQ(sandbox.dump(HKEY_CURRENT_USER).size(), 3u);
    EXPECT_EQ(sandbox.dump(HKEY_LOCAL_MACHINE).size(), 1u);
}

struct VersionCase {
    const char* name;
    std::optional<QString> svcVersion;
    std::optional<QString> version;
    std::int32_t expected;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class EmulationValue : public ::testing::TestWithParam<VersionCase> {};

TEST_P(EmulationValue, FollowsTheMajorVersion) {
    const VersionCase& c = GetParam();
    Sandbox sandbox;
    if (c.svcVersion) sandbox.writeString(HKEY_LOCAL_MACHINE, kInternetExplorerKey, "svcVersion", *c.svcVersion);
    if (c.version) sandbox.writeString(HKEY_LOCAL_MACHINE, kInternetExplorerKey, "Version", *c.version);
    EXPECT_EQ(GetIEEmulationValue(), c.expected);

    SetAutoRunAndIEFeatures("Jxprint", "/opt/jx/JxPrint");
    EXPECT_EQ(sandbox.dump(HKEY_CURRENT_USER).front(), Sandbox::row(kBrowserEmulationKey, thisExecutable(), c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, EmulationValue,
    ::testing::Values(VersionCase{"ie11", QStringLiteral("11.0.9600.18838"), QStringLiteral("9.11.9600.18838"), 10000},
                      VersionCase{"ie9", std::nullopt, QStringLiteral("9.0.8112.16421"), 9000},
                      VersionCase{"ie8", std::nullopt, QStringLiteral("8.0.6001.18702"), 8000},
                      VersionCase{"ie7", std::nullopt, QStringLiteral("7.0.5730.13"), 7000},
                      VersionCase{"ie10", QStringLiteral("10.0.9200.16384"), std::nullopt, 10000},
                      VersionCase{"svcVersionWins", QStringLiteral("8.0"), QStringLiteral("11.0"), 8000},
                      VersionCase{"ie6", std::nullopt, QStringLiteral("6.0.2900"), 10000},
                      VersionCase{"future", std::nullopt, QStringLiteral("12.1"), 10000},
                      VersionCase{"noDot", std::nullopt, QStringLiteral("9"), 10000},
                      VersionCase{"leadingDot", std::nullopt, QStringLiteral(".9"), 10000},
                      VersionCase{"empty", std::nullopt, QString(), 10000},
                      VersionCase{"none", std::nullopt, std::nullopt, 10000}),
    [](const auto& info) { return std::string(info.param.name); });

// A version that cannot be read fails the emulation step alone: its line is
// logged, nothing is written for it, and the WebSocket step still runs.
TEST(SetAutoRunAndIEFeatures, UnreadableVersionFailsOnlyTheEmulationStep) {
    struct Case {
        const char* name;
        bool asInteger;
        QString value;
        QString reason;
    };
    const Case cases[] = {
        {"not a number", false, QStringLiteral("x11.0"), QStringLiteral("'x11' is not a valid integer value")},
        {"blank before the dot", false, QStringLiteral(" 9.0"), QStringLiteral("' 9' is not a valid integer value")},
        {"not a string", true, QString(), QStringLiteral("Registry value 'svcVersion' is not a string")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        if (c.asInteger)
            sandbox.writeInteger(HKEY_LOCAL_MACHINE, kInternetExplorerKey, "svcVersion", 11);
        else
            sandbox.writeString(HKEY_LOCAL_MACHINE, kInternetExplorerKey, "svcVersion", c.value);
        jx::test::LogCapture log;
        SetAutoRunAndIEFeatures("Jxprint", "/opt/jx/JxPrint");

        EXPECT_EQ(log.lines(), (std::vector<std::string>{LogLine("Error", QStringLiteral("修改IE兼容失败！") + c.reason)}));
        EXPECT_EQ(sandbox.dump(HKEY_CURRENT_USER),
                  (std::vector<std::string>{Sandbox::row(kWebSocketConnectionsKey, thisExecutable(), 100),
                                            Sandbox::row(kWebSocketConnectionsKey, "iexplore.exe", 100)}));
        EXPECT_EQ(sandbox.dump(HKEY_LOCAL_MACHINE).size(), 2u);  // the version value and the autostart entry
    }
}
