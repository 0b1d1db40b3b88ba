// The service's sections of nerova.ini: defaults, and writes read back at once.
#include "service/config/NerovaIni.h"

#include "platform/core/Exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace jx::service;

TEST(NerovaIni, MissingFileGivesTheDefaults) {
    QTemporaryDir dir;
    const NerovaIni ini(dir.path());
    EXPECT_EQ(ini.path(), dir.filePath("nerova.ini"));
    EXPECT_EQ(ini.serverAddress(), QString());
    EXPECT_EQ(ini.webSocketPort(), QStringLiteral("8881"));
    EXPECT_EQ(ini.allowResize(), QStringLiteral("否"));
    EXPECT_EQ(ini.desCheckKey(), QStringLiteral("jxprint1"));
    EXPECT_FALSE(QFile::exists(ini.path()));  // reading makes no file
}

TEST(NerovaIni, ReadsTheFileAtEveryCall) {
    QTemporaryDir dir;
    NerovaIni ini(dir.path());
    {
        QFile f(ini.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[服务器]\r\n地址=http://10.0.0.5:8080/erp\r\n[系统设置]\r\nWEBSOCKET端口=9001\r\n"
                "允许调整窗体大小=是\r\nDES校验密钥=other123\r\n[设置]\r\n扫描仪=test\r\n");
    }
    EXPECT_EQ(ini.serverAddress(), QStringLiteral("http://10.0.0.5:8080/erp"));
    EXPECT_EQ(ini.webSocketPort(), QStringLiteral("9001"));
    EXPECT_EQ(ini.allowResize(), kAllowResizeYes);
    EXPECT_EQ(ini.desCheckKey(), QStringLiteral("other123"));

    // Another writer (a second object, as the tray window's edits are) is seen at once.
    NerovaIni(dir.path()).setWebSocketPort(QStringLiteral("8882"));
    NerovaIni(dir.path()).setServerAddress(QString());
    EXPECT_EQ(ini.webSocketPort(), QStringLiteral("8882"));
    EXPECT_EQ(ini.serverAddress(), QString());
    QFile f(ini.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("扫描仪=test"));  // the scan dialog's section stays
}

TEST(NerovaIni, FailedWriteThrows) {
    QTemporaryDir dir;
    NerovaIni ini(dir.filePath("no/such/folder"));
    EXPECT_THROW(ini.setWebSocketPort(QStringLiteral("8881")), jx::Exception);
}
