// Starting JxPrint by hand: "JxPrint --help" tells how it starts and which
// files and settings it uses, without a display and without touching any.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ManualStart, HelpPrintsTheUsageAndTheFilesItReadsThenExits) {
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("JxPrint"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(JX_PROGRAM), program));

    for (const QString option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        SCOPED_TRACE(option.toStdString());
        QProcess process;
        // No display of any kind: the usage needs none.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        process.start(program, {option});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        const QString usage = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_TRUE(usage.startsWith(QStringLiteral("usage: JxPrint\n"))) << usage.toStdString();
        for (const QString& part : {QStringLiteral("nerova.ini"), QStringLiteral("[服务器] 地址="),
                                    QStringLiteral("[系统设置] WEBSOCKET端口="), QStringLiteral("允许调整窗体大小"),
                                    QStringLiteral("jxlog/JxPriny.log"), QStringLiteral("jxlog/websocket.log"),
                                    QStringLiteral("JX_REGISTRY_DIR"), QStringLiteral("XDG_RUNTIME_DIR"),
                                    QStringLiteral("/jxwebsocket.html"), QStringLiteral("standard error")})
            EXPECT_TRUE(usage.contains(part)) << part.toStdString();
        EXPECT_TRUE(process.readAllStandardError().isEmpty());
    }
    // Nothing was written: no log folder, no lock, no configuration.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("JxPrint")});
}

} // namespace
