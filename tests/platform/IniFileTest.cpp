#include "platform/core/Exception.h"
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray read(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(IniFile, ReadsWithoutRegardToCaseAndTrimsBlanks) {
    QTemporaryDir dir;
    const QString path = write(dir.path() + "/nerova.ini",
                               "; comment\r\n[服务器]\r\n地址 =  http://host:8080/app  \r\n\r\n"
                               "[System]\r\nPort=8881\r\n");
    jx::IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("服务器"), QStringLiteral("地址"), {}), "http://host:8080/app");
    EXPECT_EQ(ini.readString("system", "PORT", "0"), "8881");
    EXPECT_EQ(ini.readString("system", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini.readString("nosection", "Port", "dflt"), "dflt");
    EXPECT_EQ(jx::IniFile(dir.path() + "/absent.ini").readString("a", "b", "c"), "c");
}

TEST(IniFile, WritesInPlaceAndKeepsEverythingElse) {
    QTemporaryDir dir;
    const QString path = write(dir.path() + "/nerova.ini",
                               "\xEF\xBB\xBF; keep me\r\n[A]\r\nx=1\r\n# note\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    jx::IniFile ini(path);
    ini.writeString("a", "Y", "二");      // replaces, case-insensitively
    ini.writeString("A", "w", "new");     // added at the end of its section
    ini.writeString("C", "k", "v");       // new section at the end
    EXPECT_EQ(read(path), QByteArray("\xEF\xBB\xBF; keep me\r\n[A]\r\nx=1\r\n# note\r\nY=二\r\nw=new\r\n\r\n"
                                     "[B]\r\nz=3\r\n\r\n[C]\r\nk=v\r\n"));
    EXPECT_EQ(ini.readString("c", "K", ""), "v");
}

TEST(IniFile, NothingIsCachedBetweenCalls) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/n.ini";
    jx::IniFile first(path), second(path);
    first.writeString(QStringLiteral("系统设置"), QStringLiteral("WEBSOCKET端口"), "9000");
    EXPECT_EQ(second.readString(QStringLiteral("系统设置"), QStringLiteral("websocket端口"), "8881"), "9000");
    write(path, "[系统设置]\nWEBSOCKET端口=9100\n");
    EXPECT_EQ(first.readString(QStringLiteral("系统设置"), QStringLiteral("WEBSOCKET端口"), "8881"), "9100");
    second.writeString(QStringLiteral("系统设置"), QStringLiteral("WEBSOCKET端口"), "9200");
    EXPECT_EQ(read(path), QByteArray("[系统设置]\nWEBSOCKET端口=9200\n"));
}

TEST(IniFile, FailedWriteRaisesAndLeavesFileAlone) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/missing-folder/n.ini";
    jx::IniFile ini(path);
    EXPECT_THROW(ini.writeString("a", "b", "c"), jx::Exception);

    const QString existing = write(dir.path() + "/n.ini", "[a]\nb=1\n");
    EXPECT_THROW(jx::IniFile(existing).writeString("a", "b", "two\nlines"), jx::Exception);
    EXPECT_EQ(read(existing), QByteArray("[a]\nb=1\n"));
}
