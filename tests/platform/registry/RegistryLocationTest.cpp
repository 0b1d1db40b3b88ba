#include "platform/registry/Registry.h"

#include "tests/support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace jx;

namespace {

// Sets (or, with nullopt, removes) environment variables for one test.
class ScopedEnv {
public:
    ScopedEnv(std::initializer_list<std::pair<const char*, std::optional<QByteArray>>> values) {
        for (const auto& [name, value] : values) {
            saved_.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
            if (value) qputenv(name, *value); else qunsetenv(name);
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_)
            if (value) qputenv(name, *value); else qunsetenv(name);
    }

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

} // namespace

TEST(RegistryLocation, FoldersComeFromTheEnvironment) {
    QTemporaryDir home;
    struct Case { std::optional<QByteArray> shared, xdg; QString machine, user; };
    const QString h = home.path();
    const Case cases[] = {
        {h.toUtf8() + "/all", "/elsewhere", h + "/all", h + "/all"},
        {std::nullopt, h.toUtf8() + "/cfg", "/var/lib/jxprint/registry", h + "/cfg/jxprint/registry"},
        {"", std::nullopt, "/var/lib/jxprint/registry", h + "/.config/jxprint/registry"},
        {std::nullopt, "relative/cfg", "/var/lib/jxprint/registry", h + "/.config/jxprint/registry"},
    };
    for (const Case& c : cases) {
        ScopedEnv env{{"JX_REGISTRY_DIR", c.shared}, {"XDG_CONFIG_HOME", c.xdg}, {"HOME", h.toUtf8()}};
        const registry::HiveFolders f = registry::HiveFolders::fromEnvironment();
        EXPECT_EQ(f.machine, c.machine);
        EXPECT_EQ(f.user, c.user);
        EXPECT_EQ(f.fileOf(HKEY_LOCAL_MACHINE), c.machine + "/HKLM.db");
        EXPECT_EQ(f.fileOf(HKEY_CLASSES_ROOT), c.machine + "/HKCR.db");
        EXPECT_EQ(f.fileOf(HKEY_CURRENT_USER), c.user + "/HKCU.db");
    }
}

TEST(RegistryLocation, DefaultObjectsUseTheEnvironmentFolder) {
    QTemporaryDir dir;
    ScopedEnv env{{"JX_REGISTRY_DIR", dir.path().toUtf8()}};
    {
        TRegistry w;
        w.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(w.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Run", true));
        w.WriteString("Jxprint", "/opt/jxprint/JxPrint");
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("HKLM.db")));
    TRegistry r(KEY_READ);
    r.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(r.OpenKey("software\\microsoft\\windows\\currentversion\\run", false));
    EXPECT_EQ(r.ReadString("jxprint"), "/opt/jxprint/JxPrint");
}

TEST(RegistryLocation, UserHiveFolderIsMadeForItsOwnerAlone) {
    QTemporaryDir dir;
    const registry::HiveFolders folders{dir.filePath("machine/registry"), dir.filePath("config/jxprint/registry")};
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        TRegistry w(KEY_ALL_ACCESS, folders);
        w.SetRootKey(root);
        ASSERT_TRUE(w.OpenKey("Software", true));
    }
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                      | QFile::WriteOther | QFile::ExeOther;
    const QFileInfo user(folders.user);
    EXPECT_EQ(user.permissions() & (owner | others), owner);
    EXPECT_TRUE(QFileInfo::exists(folders.user + "/HKCU.db"));
    EXPECT_TRUE(QFileInfo::exists(folders.machine + "/HKLM.db"));
}

namespace {


struct HiveModeCase {
    const char* name;
    bool singleFolder;  // all hives in one folder (JX_REGISTRY_DIR)
    HKEY root;
    bool loosenedBefore;
};

void PrintTo(const HiveModeCase& c, std::ostream* out) { *out << c.name; }

class PrivateHiveModes : public ::testing::TestWithParam<HiveModeCase> {};

} // namespace

// The user's hive is for the user alone, also when it was left open to
// others before; so is its own folder, but not one shared with the machine
// hives (one JX_REGISTRY_DIR for all three).
TEST_P(PrivateHiveModes, FileIsOwnerOnlyAndFolderPrivate) {
    const HiveModeCase& c = GetParam();
    QTemporaryDir dir;
    const registry::HiveFolders folders = c.singleFolder ? registry::HiveFolders::single(dir.filePath("registry"))
                                                         : registry::HiveFolders{dir.filePath("machine"),
                                                                                 dir.filePath("user")};
    const QString file = folders.fileOf(c.root);
    const auto write = [&](const char* value) {
        TRegistry w(KEY_ALL_ACCESS, folders);
        w.SetRootKey(c.root);
        ASSERT_TRUE(w.OpenKey("Software\\Nerova", true));
        w.WriteString("v", value);
    };
    write("1");
    if (c.loosenedBefore) {
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), 0777), 0);
        write("2");
    }
    EXPECT_EQ(jx::test::FileModeOf(file), 0600u);
    EXPECT_EQ(jx::test::FileModeOf(QFileInfo(file).absolutePath()), c.singleFolder && c.loosenedBefore ? 0777u : 0700u);
    TRegistry r(KEY_READ, folders);
    r.SetRootKey(c.root);
    ASSERT_TRUE(r.OpenKeyReadOnly("Software\\Nerova"));
    EXPECT_EQ(r.ReadString("v"), c.loosenedBefore ? QStringLiteral("2") : QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(
    Hives, PrivateHiveModes,
    ::testing::Values(HiveModeCase{"UserHiveNew", false, HKEY_CURRENT_USER, false},
                      HiveModeCase{"UserHiveLoosened", false, HKEY_CURRENT_USER, true},
                      HiveModeCase{"UserHiveInTheSharedFolder", true, HKEY_CURRENT_USER, false},
                      HiveModeCase{"UserHiveInTheSharedFolderLoosened", true, HKEY_CURRENT_USER, true}),
    [](const auto& info) { return std::string(info.param.name); });
