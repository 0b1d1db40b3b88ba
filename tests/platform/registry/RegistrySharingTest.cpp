// Hives used by several processes, and hives this process may not write.
#include "tests/platform/registry/RegistryFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace jx;

namespace {

constexpr uid_t kNobody = 65534;

struct ProbeResult {
    int exitCode = -1;
    QString output;
};

// Runs the probe; `unprivileged` runs it as an ordinary user when we are the
// administrator, who may write anywhere.
std::unique_ptr<QProcess> startProbe(const registry::HiveFolders& folders, const QStringList& args,
                                     bool unprivileged = false) {
    auto process = std::make_unique<QProcess>();
    if (unprivileged && geteuid() == 0) {
        process->setChildProcessModifier([] {
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(99);
        });
    }
    process->start(JX_REGISTRY_PROBE, QStringList{folders.machine, folders.user} + args);
    return process;
}

ProbeResult finish(QProcess& process) {
    EXPECT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}

ProbeResult probe(const registry::HiveFolders& folders, const QStringList& args, bool unprivileged = false) {
    return finish(*startProbe(folders, args, unprivileged));
}

void setMode(const QString& path, mode_t mode) { ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0); }

} // namespace

using RegistrySharing = RegistryFixture;

TEST_F(RegistrySharing, AnotherProcessSeesWhatWasWritten) {
    const QString key = QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION");
    {
        auto w = reg();
        ASSERT_TRUE(w->OpenKey(key, true));
        w->WriteString("JxPrint", QStringLiteral("前置程序"));
    }
    ProbeResult read = probe(folders(), {"HKCU", "read", key.toUpper(), "jxprint"});
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.output, QStringLiteral("前置程序"));

    ProbeResult written = probe(folders(), {"HKCU", "write", key, "iexplore.exe", "100"});
    EXPECT_EQ(written.exitCode, 0) << written.output.toStdString();
    auto r = reg();
    ASSERT_TRUE(r->OpenKey(key, false));
    EXPECT_EQ(r->ReadString("IEXPLORE.EXE"), "100");
    EXPECT_EQ(probe(folders(), {"HKCU", "read", "Software\\Missing", "x"}).exitCode, 3);
}

TEST_F(RegistrySharing, ProcessesWritingAtOnceLoseNothing) {
    const QString key = "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\INTERNET SETTINGS\\ZONEMAP\\RANGES";
    constexpr int kPerProcess = 120;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const char* prefix : {"a", "b", "c"})
        writers.push_back(startProbe(folders(), {"HKCU", "write", key, prefix, "x", QString::number(kPerProcess)}));
    for (int i = 0; i < kPerProcess; ++i) {
        auto w = reg();
        ASSERT_TRUE(w->OpenKey(key, true));
        w->WriteInteger("d" + QString::number(i), i);
    }
    for (auto& writer : writers) {
        ProbeResult result = finish(*writer);
        EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    }
    auto r = reg();
    ASSERT_TRUE(r->OpenKey(key, false));
    EXPECT_EQ(r->GetValueNames().size(), 4 * kPerProcess);
    EXPECT_EQ(r->ReadString("c119"), "x");
    EXPECT_EQ(r->ReadInteger("D77"), 77);
}

// The administrator's hives (HKLM, HKCR) in a folder an ordinary user cannot
// write: every step that asks for write access finds its key unopened and
// does nothing; reading still works; the user's own hive is written.
TEST_F(RegistrySharing, UnwritableHiveOpensOnlyForReading) {
    const registry::HiveFolders split{path("machine"), path("user")};
    const QString run = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    {
        TRegistry w(KEY_ALL_ACCESS, split);
        w.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(w.OpenKey(run, true));
        w.WriteString("Other", "/usr/bin/other");
        w.SetRootKey(HKEY_CLASSES_ROOT);
        ASSERT_TRUE(w.OpenKey("CLSID", true));
    }
    ASSERT_TRUE(QDir().mkpath(split.user));
    setMode(dir_.path(), 0755);
    setMode(split.machine, 0555);
    setMode(split.machine + "/HKLM.db", 0444);
    setMode(split.machine + "/HKCR.db", 0666);  // writable file, but no journal can be made beside it
    setMode(split.user, 0700);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(QFile::encodeName(split.user).constData(), kNobody, kNobody), 0);
    }
    const QByteArray before = [&] { QFile f(split.machine + "/HKLM.db"); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    struct Case { QStringList args; int exitCode; QString output; };
    const Case cases[] = {
        {{"HKLM", "write", run, "Jxprint", "/opt/jxprint/JxPrint"}, 3, "unopened"},              // existing key
        {{"HKLM", "write", "Software\\New", "x", "y"}, 3, "unopened"},                         // a key to create
        {{"HKCR", "write", "CLSID", "", "x"}, 3, "unopened"},
        {{"HKLM", "delete", run}, 0, "kept"},
        {{"HKLM", "read", run.toUpper(), "other"}, 0, "/usr/bin/other"},                        // read access is enough
        {{"HKCU", "write", "Software\\Microsoft\\Internet Explorer\\New Windows", "PopupMgr", "0"}, 0, "written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        ProbeResult result = probe(split, c.args, true);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.output.toStdString(), c.output.toStdString());
    }

    const QByteArray after = [&] { QFile f(split.machine + "/HKLM.db"); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    EXPECT_EQ(after, before);
    EXPECT_EQ(QDir(split.machine).entryList(QDir::Files), (QStringList{"HKCR.db", "HKLM.db"}));
    TRegistry user(KEY_READ, split);
    ASSERT_TRUE(user.OpenKey("Software\\Microsoft\\Internet Explorer\\New Windows", false));
    EXPECT_EQ(user.ReadString("PopupMgr"), "0");
    setMode(split.machine, 0755);  // so that the folder can be removed
}

TEST_F(RegistrySharing, MissingSystemFolderThatCannotBeMadeReadsAsEmpty) {
    setMode(dir_.path(), 0755);
    ASSERT_TRUE(QDir().mkpath(path("var/lib")));
    setMode(path("var/lib"), 0555);
    const registry::HiveFolders folders{path("var/lib/jxprint/registry"), path("var/lib/jxprint/registry")};
    EXPECT_EQ(probe(folders, {"HKLM", "write", "Software", "a", "b"}, true).output, "unopened");
    EXPECT_EQ(probe(folders, {"HKLM", "read", "Software", "a"}, true).output, "unopened");
    EXPECT_EQ(probe(folders, {"HKLM", "delete", "Software"}, true).output, "kept");
    EXPECT_FALSE(QFileInfo::exists(path("var/lib/jxprint")));
    setMode(path("var/lib"), 0755);
}
