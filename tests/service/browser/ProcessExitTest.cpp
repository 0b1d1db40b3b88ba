// The end of the program through the browser shell window, in processes of
// their own: Yes to the close question ends the process at once.
#include "tests/service/browser/BarProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The probe's own registry hives, home and configuration folders: it never
// reaches the user's real hive or the machine's.
QStringList sandboxEnvironment(const QTemporaryDir& sandbox) {
    for (const char* folder : {"registry", "home", "config"}) QDir(sandbox.path()).mkpath(QLatin1String(folder));
    return {QStringLiteral("JX_REGISTRY_DIR=") + sandbox.filePath(QStringLiteral("registry")),
            QStringLiteral("HOME=") + sandbox.filePath(QStringLiteral("home")),
            QStringLiteral("XDG_CONFIG_HOME=") + sandbox.filePath(QStringLiteral("config"))};
}

QString serviceLog(const QTemporaryDir& folder) {
    // One file a day: the writer puts the date into the name.
    for (const QString& name : QDir(folder.filePath(QStringLiteral("jxlog"))).entryList(QDir::Files)) {
        QFile daily(folder.filePath(QStringLiteral("jxlog/") + name));
        if (daily.open(QIODevice::ReadOnly)) return QString::fromUtf8(daily.readAll());
    }
    return {};
}

TEST(ShellProcess, YesEndsTheProcessAtOnceWithExitCodeZero) {
    QTemporaryDir folder;
    QTemporaryDir windows;
    QTemporaryDir sandbox;
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : sandboxEnvironment(sandbox))
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    environment.insert(QStringLiteral("JX_PROBE_FOLDER"), folder.path());
    environment.insert(QStringLiteral("JX_PROBE_ANSWER"), QStringLiteral("Yes"));
    environment.insert(QStringLiteral("JX_PROBE_CLOSE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), windows.path());
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(JX_SHELL_PROBE), {"0", "0", "80", "600"});
    ASSERT_TRUE(probe.waitForFinished(60000));

    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("box 你查看的网页正在试图关闭窗口。"))) << out.toStdString();
    // Nothing after the answer ran: neither the rest of the handler nor the loop's end.
    EXPECT_FALSE(out.contains(QStringLiteral("after-close"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("loop-ended"))) << out.toStdString();
    // What was logged before reached the service's log file.
    EXPECT_TRUE(serviceLog(folder).contains(QStringLiteral("[Alert] probe closing")));
    // Its registry writes went to its own hives.
    EXPECT_FALSE(QDir(sandbox.filePath(QStringLiteral("registry"))).entryList({QStringLiteral("*.db")}).isEmpty());
}

TEST(ShellProcess, TheBarsCloseEndsTheProgramWhateverTheAnswer) {
    for (const char* answer : {"Yes", "No"}) {
        SCOPED_TRACE(answer);
        QTemporaryDir folder;
        QTemporaryDir windows;
        QTemporaryDir sandbox;
        jx::test::BarProcess bar(windows.path(),
                                 {QStringLiteral("--rect"), QStringLiteral("0,0,80,600"), QStringLiteral("--start"),
                                  QStringLiteral(JX_SHELL_PROBE)},
                                 QStringList{QStringLiteral("JX_PROBE_FOLDER=") + folder.path(),
                                             QStringLiteral("JX_PROBE_ANSWER=") + QLatin1String(answer)} +
                                     sandboxEnvironment(sandbox));
        ASSERT_TRUE(bar.waitForLine(QStringLiteral("shown"), 60000));
        bar.send(QStringLiteral("关闭"));
        ASSERT_TRUE(bar.waitForLine(QStringLiteral("bar: finished 0"), 60000)) << bar.lines().join('\n').toStdString();
        const QStringList lines = bar.lines();
        EXPECT_TRUE(lines.contains(QStringLiteral("box 你查看的网页正在试图关闭窗口。")));
        // No: the window stays until the application's loop ends, then the program ends normally.
        EXPECT_EQ(lines.contains(QStringLiteral("loop-ended 0")), QLatin1String(answer) == QLatin1String("No"))
            << lines.join('\n').toStdString();
    }
}

} // namespace
