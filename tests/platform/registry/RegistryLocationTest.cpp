#include "platform/registry/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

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
