// The report documents' limits read from a real nerova.ini.
#include "platform/ini/IniFile.h"
#include "service/config/NerovaIni.h"
#include "service/config/ReportSettingsIni.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace jx::service {
namespace {

class ReportSettingsIniTest : public ::testing::Test {
protected:
    void set(const QString& key, const QString& value) {
        IniFile(dir.filePath(QStringLiteral("nerova.ini"))).writeString(kSystemSection, key, value);
    }
    ReportSettings read() const { return ReadReportSettings(NerovaIni(dir.path())); }

    QTemporaryDir dir;
};

TEST_F(ReportSettingsIniTest, WithoutKeysTheDefaultsHold) {
    set(kWebSocketPortKey, QStringLiteral("8881"));
    const ReportSettings settings = read();
    EXPECT_EQ(settings.exchange.connectTimeoutMs, 30'000);
    EXPECT_EQ(settings.exchange.lowSpeedSeconds, 120);
    EXPECT_EQ(settings.exchange.lowSpeedBytesPerSecond, 1);
    EXPECT_EQ(settings.exchange.maxReplyBytes, 256ll * 1024 * 1024);
    EXPECT_EQ(settings.maxTemplateBytes, 128ull * 1024 * 1024);
    EXPECT_EQ(settings.scriptStepBudget, 100'000'000ull);
}

TEST_F(ReportSettingsIniTest, KeysSetTheLimitsInTheirUnits) {
    set(kHttpConnectTimeoutKey, QStringLiteral("5"));
    set(kHttpStallTimeoutKey, QStringLiteral(" 45 "));
    set(kHttpLowestSpeedKey, QStringLiteral("512"));
    set(kHttpReplyCapKey, QStringLiteral("16"));
    set(kTemplateCapKey, QStringLiteral("8"));
    set(kScriptStepBudgetKey, QStringLiteral("0"));
    const ReportSettings settings = read();
    EXPECT_EQ(settings.exchange.connectTimeoutMs, 5000);
    EXPECT_EQ(settings.exchange.lowSpeedSeconds, 45);
    EXPECT_EQ(settings.exchange.lowSpeedBytesPerSecond, 512);
    EXPECT_EQ(settings.exchange.maxReplyBytes, 16ll * 1024 * 1024);
    EXPECT_EQ(settings.maxTemplateBytes, 8ull * 1024 * 1024);
    EXPECT_EQ(settings.scriptStepBudget, 0u);  // no limit
}

TEST_F(ReportSettingsIniTest, ValuesThatAreNoNumberInRangeKeepTheDefault) {
    const ReportSettings defaults;
    for (const QString& bad : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-3"), QStringLiteral("1.5"),
                               QStringLiteral("99999999999999999999")}) {
        SCOPED_TRACE(bad.toStdString());
        set(kHttpConnectTimeoutKey, bad);
        set(kHttpReplyCapKey, bad);
        set(kTemplateCapKey, bad);
        const ReportSettings settings = read();
        EXPECT_EQ(settings.exchange.connectTimeoutMs, defaults.exchange.connectTimeoutMs);
        EXPECT_EQ(settings.exchange.maxReplyBytes, defaults.exchange.maxReplyBytes);
        EXPECT_EQ(settings.maxTemplateBytes, defaults.maxTemplateBytes);
    }
    set(kScriptStepBudgetKey, QStringLiteral("-1"));
    EXPECT_EQ(read().scriptStepBudget, defaults.scriptStepBudget);
}

} // namespace
} // namespace jx::service
