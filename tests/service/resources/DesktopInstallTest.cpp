// Installed as Debian's desktop programs are: the program in bin, its
// desktop entry in share/applications naming it and the icon, the icon in
// the hicolor theme, and the font mapping beside the other fontconfig rules.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DesktopInstall, PutsTheProgramItsEntryItsIconAndTheFontMappingWhereDesktopsLook) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(JX_CMAKE_COMMAND),
                  {QStringLiteral("--install"), qEnvironmentVariable("JX_BINARY_DIR"), QStringLiteral("--prefix"),
                   prefix.path()});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    const QDir root(prefix.path());
    const QString program = root.filePath(QStringLiteral("bin/JxPrint"));
    const QString entry = root.filePath(QStringLiteral("share/applications/jxprint.desktop"));
    const QString icon = root.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/jxprint.svg"));
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("share/fontconfig/conf.avail/65-jxprint-windows-fonts.conf"))));
    ASSERT_TRUE(QFile::exists(icon));
    EXPECT_TRUE(QSvgRenderer(icon).isValid());

    ASSERT_TRUE(QFile::exists(entry));
    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(desktop.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    EXPECT_EQ(desktop.value(QStringLiteral("Exec")).toString(), QFileInfo(program).fileName());
    EXPECT_EQ(desktop.value(QStringLiteral("Icon")).toString(), QFileInfo(icon).baseName());
    EXPECT_FALSE(desktop.value(QStringLiteral("Name")).toString().isEmpty());
}

} // namespace
