#include "platform/instance/InstanceMutex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using jx::InstanceMutex;
using State = InstanceMutex::State;

namespace {

const QString kName = QStringLiteral("nerovaqianzhichengxu");

// Environment of the other process: one logon session is one runtime folder.
QProcessEnvironment session(const std::optional<QString>& runtimeFolder, const QString& tmp = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (runtimeFolder) env.insert("XDG_RUNTIME_DIR", *runtimeFolder); else env.remove("XDG_RUNTIME_DIR");
    if (!tmp.isEmpty()) env.insert("TMPDIR", tmp);
    return env;
}

// A second start of the program: its exit code (0 owned, 1 held, 2 unprotected).
int startAnother(const QProcessEnvironment& env, const QString& name = kName) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(JX_INSTANCE_HOLDER, {name});
    EXPECT_TRUE(p.waitForFinished(30000));
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A running instance that keeps the mutex until it is killed.
std::unique_ptr<QProcess> startHolder(const QProcessEnvironment& env) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(JX_INSTANCE_HOLDER, {kName, "hold"});
    EXPECT_TRUE(p->waitForReadyRead(30000));
    EXPECT_EQ(p->readLine().trimmed().toStdString(), "owned");
    return p;
}

void killHard(QProcess& p) {
    p.kill();  // SIGKILL: no clean-up of any kind
    EXPECT_TRUE(p.waitForFinished(30000));
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QByteArray>& value)
        : name_(name), old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        if (value) qputenv(name, *value); else qunsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) qputenv(name_, *old_); else qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

} // namespace

TEST(InstanceMutex, SecondInstanceInTheSessionIsRefused) {
    QTemporaryDir runtime;
    {
        InstanceMutex first(kName, runtime.path());
        EXPECT_EQ(first.state(), State::Owned);
        EXPECT_TRUE(first.acquired());
        EXPECT_EQ(first.lockFile(), runtime.filePath(kName + ".lock"));
        EXPECT_EQ(startAnother(session(runtime.path())), 1);
        EXPECT_EQ(startAnother(session(runtime.path())), 1);
        // Also a second holder inside the same process.
        InstanceMutex again(kName, runtime.path());
        EXPECT_EQ(again.state(), State::HeldElsewhere);
        EXPECT_FALSE(again.isFirstInstance());
        EXPECT_EQ(startAnother(session(runtime.path()), QStringLiteral("另一个程序")), 0);  // other names are free
    }
    EXPECT_EQ(startAnother(session(runtime.path())), 0);
}

TEST(InstanceMutex, EndedHolderFreesIt) {
    QTemporaryDir runtime;
    auto holder = startHolder(session(runtime.path()));
    EXPECT_EQ(InstanceMutex(kName, runtime.path()).state(), State::HeldElsewhere);
    EXPECT_EQ(startAnother(session(runtime.path())), 1);
    killHard(*holder);
    EXPECT_EQ(InstanceMutex(kName, runtime.path()).state(), State::Owned);
    // The lock file left behind does not count as a holder.
    EXPECT_TRUE(QFileInfo::exists(runtime.filePath(kName + ".lock")));
    EXPECT_EQ(startAnother(session(runtime.path())), 0);
}

TEST(InstanceMutex, EachLogonSessionHasItsOwn) {
    QTemporaryDir sessionA, sessionB;
    auto holder = startHolder(session(sessionA.path()));
    InstanceMutex inB(kName, sessionB.path());
    EXPECT_EQ(inB.state(), State::Owned);
    EXPECT_EQ(startAnother(session(sessionA.path())), 1);
    EXPECT_EQ(startAnother(session(sessionB.path())), 1);
    killHard(*holder);
}

TEST(InstanceMutex, ProgramsStartedByTheHolderDoNotKeepIt) {
    QTemporaryDir runtime, elsewhere;
    std::unique_ptr<QProcess> child;
    {
        InstanceMutex mutex(kName, runtime.path());
        ASSERT_TRUE(mutex.acquired());
        child = startHolder(session(elsewhere.path()));  // lives on after the mutex is gone
    }
    EXPECT_EQ(startAnother(session(runtime.path())), 0);
    killHard(*child);
}

// A mutex that cannot be made lets the program start, without protection.
TEST(InstanceMutex, UnusableLockRunsUnprotected) {
    QTemporaryDir runtime;
    ASSERT_TRUE(QDir(runtime.path()).mkdir(kName + ".lock"));  // a folder where the file belongs
    for (const QString& folder : {runtime.path(), runtime.filePath("absent")}) {
        SCOPED_TRACE(folder.toStdString());
        InstanceMutex mutex(kName, folder);
        EXPECT_EQ(mutex.state(), State::Unprotected);
        EXPECT_FALSE(mutex.acquired());
        EXPECT_TRUE(mutex.isFirstInstance());
        EXPECT_TRUE(mutex.failure().contains(kName + ".lock")) << mutex.failure().toStdString();
    }
    EXPECT_EQ(startAnother(session(runtime.path())), 2);
    EXPECT_EQ(startAnother(session(runtime.path())), 2);  // each one runs
}

TEST(InstanceMutex, NamesStayInsideTheRuntimeFolder) {
    QTemporaryDir runtime;
    InstanceMutex mutex(QStringLiteral("../前置/程序"), runtime.path());
    EXPECT_TRUE(mutex.acquired());
    EXPECT_EQ(QFileInfo(mutex.lockFile()).absolutePath(), runtime.path());
    EXPECT_TRUE(QFileInfo::exists(runtime.filePath(QStringLiteral(".._前置_程序.lock"))));
}

TEST(InstanceMutex, WithoutRuntimeFolderUsesPrivateFolderInTemp) {
    QTemporaryDir tmp;
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", tmp.path().toUtf8());
    const QString folder = tmp.filePath(QStringLiteral("jxprint-%1").arg(geteuid()));

    InstanceMutex mutex(kName);
    EXPECT_EQ(mutex.state(), State::Owned);
    EXPECT_EQ(mutex.lockFile(), folder + "/" + kName + ".lock");
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(startAnother(session(std::nullopt, tmp.path())), 1);
    EXPECT_EQ(startAnother(session(QStringLiteral("relative/run"), tmp.path())), 1);  // ignored like none
}

TEST(InstanceMutex, ForeignFallbackFolderIsNotUsed) {
    QTemporaryDir tmp, target;
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", tmp.path().toUtf8());
    const QString folder = tmp.filePath(QStringLiteral("jxprint-%1").arg(geteuid()));
    // Open to everybody, or a link planted to somewhere else.
    const std::function<void()> plants[] = {
        [&] { ASSERT_TRUE(QDir().mkdir(folder)); ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0); },
        [&] { ASSERT_TRUE(QFile::link(target.path(), folder)); },
    };
    for (const auto& plant : plants) {
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        plant();
        InstanceMutex mutex(kName);
        EXPECT_EQ(mutex.state(), State::Unprotected);
        EXPECT_TRUE(mutex.failure().contains(folder)) << mutex.failure().toStdString();
        EXPECT_TRUE(QDir(target.path()).isEmpty());
    }
}
