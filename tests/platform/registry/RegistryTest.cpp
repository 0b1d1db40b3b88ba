#include "platform/core/Exception.h"
#include "tests/platform/registry/RegistryFixture.h"

#include <QFile>
#include <QFileInfo>
#include <climits>

using namespace jx;

namespace {

const QString kRun = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");

} // namespace

using Registry = RegistryFixture;

TEST_F(Registry, NamesMatchWithoutRegardToCase) {
    struct Case { QString key, name, otherKey, otherName; };
    const Case cases[] = {
        {kRun, "Jxprint", "SOFTWARE\\MICROSOFT\\windows\\currentversion\\run", "JXPRINT"},
        {"SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\INTERNET SETTINGS\\ZONEMAP\\Domains\\example.com", "https",
         "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\ZoneMap\\DOMAINS\\EXAMPLE.COM", "HTTPS"},
        {QStringLiteral("服务器\\前置程序"), QStringLiteral("地址"), QStringLiteral("服务器\\前置程序"), QStringLiteral("地址")},
        {QStringLiteral("Ärger\\Σίσυφος"), QStringLiteral("Straße"), QStringLiteral("äRGER\\σΊΣΥΦΟΣ"), QStringLiteral("STRAßE")},
        {QStringLiteral("CLSID\\{0A1B2C3D-AAAA-BBBB-CCCC-DDDDEEEEFFFF}"), "ThreadingModel",
         QStringLiteral("clsid\\{0a1b2c3d-aaaa-bbbb-cccc-ddddeeeeffff}"), "threadingmodel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        auto w = reg();
        ASSERT_TRUE(w->OpenKey(c.key, true));
        w->WriteString(c.name, "v:" + c.key);
        w.reset();

        auto r = reg();
        ASSERT_TRUE(r->OpenKey(c.otherKey, false));
        EXPECT_TRUE(r->ValueExists(c.otherName));
        EXPECT_EQ(r->ReadString(c.otherName), "v:" + c.key);
        // Writing through the other spelling changes the same value, which keeps its first spelling.
        r->WriteString(c.otherName, "again");
        EXPECT_EQ(r->GetValueNames(), QStringList{c.name});
        EXPECT_EQ(r->ReadString(c.name), "again");
        // The key keeps the spelling it was created with.
        ASSERT_TRUE(r->OpenKey("\\" + c.otherKey.section('\\', 0, -2), false));
        EXPECT_TRUE(r->GetKeyNames().contains(c.key.section('\\', -1)));
    }
}

TEST_F(Registry, KeepsStringAndIntegerValuesApart) {
    auto r = reg();
    ASSERT_TRUE(r->OpenKey("Software\\Microsoft\\Internet Explorer\\New Windows", true));
    for (std::int32_t n : {0, 2, 100, -1, INT_MIN, INT_MAX}) {
        r->WriteInteger("PopupMgr", n);
        EXPECT_EQ(r->ReadInteger("popupmgr"), n);
    }
    r->WriteString(":Range", "192.168.1.10");
    r->WriteString("", QStringLiteral("默认值"));  // the key's default value
    r->WriteString("empty", "");

    EXPECT_EQ(r->GetDataType("PopupMgr"), rdInteger);
    EXPECT_EQ(r->GetDataType(":RANGE"), rdString);
    EXPECT_EQ(r->GetDataType("missing"), rdUnknown);
    EXPECT_EQ(r->ReadString(""), QStringLiteral("默认值"));
    EXPECT_TRUE(r->ValueExists("empty"));
    EXPECT_EQ(r->ReadString("empty"), "");

    // A value of the other kind cannot be read as this one.
    EXPECT_THROW(r->ReadString("PopupMgr"), Exception);
    EXPECT_THROW(r->ReadInteger(":Range"), Exception);
    // A missing value reads as "" as a string, and fails as an integer.
    EXPECT_EQ(r->ReadString("missing"), "");
    EXPECT_THROW(r->ReadInteger("missing"), Exception);

    // Writing the other kind replaces the value, kind and all.
    r->WriteString("PopupMgr", "0");
    EXPECT_EQ(r->GetDataType("PopupMgr"), rdString);
    EXPECT_EQ(r->GetValueNames(), (QStringList{"PopupMgr", ":Range", "", "empty"}));

    EXPECT_TRUE(r->DeleteValue("POPUPMGR"));
    EXPECT_FALSE(r->DeleteValue("PopupMgr"));
    EXPECT_FALSE(r->ValueExists("PopupMgr"));
}

TEST_F(Registry, OpensRelativeToTheCurrentKeyAndKeepsItOnFailure) {
    auto r = reg();
    const QString ranges = "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\INTERNET SETTINGS\\ZONEMAP\\RANGES";
    EXPECT_FALSE(r->OpenKey(ranges, false));  // missing, not created
    EXPECT_FALSE(r->KeyExists(ranges));
    ASSERT_TRUE(r->OpenKey(ranges, true));
    EXPECT_EQ(r->CurrentPath(), ranges);

    EXPECT_FALSE(r->KeyExists("Range1"));
    EXPECT_FALSE(r->OpenKey("Range1", false));
    EXPECT_EQ(r->CurrentPath(), ranges);  // unchanged by the failed open
    ASSERT_TRUE(r->CreateKey("Range1"));  // relative to the current key
    EXPECT_TRUE(r->KeyExists("range1"));
    EXPECT_TRUE(r->KeyExists("\\" + ranges + "\\Range1"));
    EXPECT_FALSE(r->KeyExists("\\Range1"));
    ASSERT_TRUE(r->OpenKey("Range1", false));
    EXPECT_EQ(r->CurrentPath(), ranges + "\\Range1");
    r->WriteString(":Range", "10.0.0.1");

    // A second object opens the subkey by its full path.
    auto second = reg(HKEY_CURRENT_USER, KEY_READ);
    ASSERT_TRUE(second->OpenKey(ranges + "\\Range1\\", false));  // one trailing backslash is fine
    EXPECT_EQ(second->ReadString(":Range"), "10.0.0.1");

    for (const QString& bad : {QString("a\\\\b"), QString("\\\\a"), QString("a\\b\\\\")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(r->OpenKey(bad, true));
        EXPECT_FALSE(r->KeyExists(bad));
        EXPECT_THROW(r->CreateKey(bad), Exception);
    }
    EXPECT_EQ(r->CurrentPath(), ranges + "\\Range1");

    r->CloseKey();
    EXPECT_EQ(r->CurrentPath(), "");
    EXPECT_FALSE(r->ValueExists(":Range"));
    EXPECT_THROW(r->ReadString(":Range"), Exception);
    EXPECT_THROW(r->WriteInteger("x", 1), Exception);
    EXPECT_TRUE(r->OpenKey("Software", false));  // from the root again
}

TEST_F(Registry, ValuesLastBeyondTheirObject) {
    {
        auto w = reg(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(w->OpenKey(kRun, true));
        w->WriteString("Jxprint", "/opt/jxprint/JxPrint");
    }
    auto r = reg(HKEY_LOCAL_MACHINE, KEY_READ);
    ASSERT_TRUE(r->OpenKey(kRun, false));
    EXPECT_EQ(r->ReadString("Jxprint"), "/opt/jxprint/JxPrint");
    // A changed value is seen by an object that was open before the change.
    auto w = reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(w->OpenKey(kRun, false));
    w->WriteString("Jxprint", "/usr/bin/JxPrint");
    EXPECT_EQ(r->ReadString("Jxprint"), "/usr/bin/JxPrint");
}

TEST_F(Registry, RootKeysAreSeparateHives) {
    QTemporaryDir machine, user;
    const registry::HiveFolders split{machine.path(), user.path()};
    const std::pair<HKEY, QString> roots[] = {
        {HKEY_LOCAL_MACHINE, "HKLM"}, {HKEY_CURRENT_USER, "HKCU"}, {HKEY_CLASSES_ROOT, "HKCR"}};
    for (const auto& [root, name] : roots) {
        TRegistry w(KEY_ALL_ACCESS, split);
        w.SetRootKey(root);
        ASSERT_TRUE(w.OpenKey("JxInterFace.JxPrint", true));
        w.WriteString("", name);
    }
    for (const auto& [root, name] : roots) {
        TRegistry r(KEY_READ, split);
        r.SetRootKey(root);
        ASSERT_TRUE(r.OpenKey("JxInterFace.JxPrint", false));
        EXPECT_EQ(r.ReadString(""), name);
    }
    EXPECT_TRUE(QFileInfo::exists(machine.filePath("HKLM.db")));
    EXPECT_TRUE(QFileInfo::exists(machine.filePath("HKCR.db")));
    EXPECT_TRUE(QFileInfo::exists(user.filePath("HKCU.db")));
    EXPECT_FALSE(QFileInfo::exists(machine.filePath("HKCU.db")));

    TRegistry other(KEY_ALL_ACCESS, split);
    other.SetRootKey(HKEY(0x80000003u));  // HKEY_USERS is not kept
    EXPECT_FALSE(other.OpenKey("Software", true));
    EXPECT_FALSE(other.KeyExists(""));
}

TEST_F(Registry, DeleteKeyTakesItsSubtreeAndNothingElse) {
    const QString clsid = "CLSID\\{11111111-2222-3333-4444-555555555555}";
    auto w = reg(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(w->OpenKey(clsid + "\\InprocServer32", true));
    w->WriteString("", "/opt/jxprint/libjxinterface.so");
    w->WriteString("ThreadingModel", "Apartment");
    for (const QString& sibling : {clsid + "X", clsid + "\\ProgID", QString("CLSID\\{1"), QString("CLSIDX")}) {
        ASSERT_TRUE(w->OpenKey("\\" + sibling, true));
        w->WriteString("", "keep " + sibling);
    }
    w->CloseKey();

    EXPECT_TRUE(w->DeleteKey(clsid.toLower() + "\\inprocserver32"));
    EXPECT_FALSE(w->KeyExists(clsid + "\\InprocServer32"));
    EXPECT_TRUE(w->KeyExists(clsid + "\\ProgID"));
    EXPECT_TRUE(w->DeleteKey(clsid));  // with its remaining subkey
    EXPECT_FALSE(w->DeleteKey(clsid));
    EXPECT_FALSE(w->KeyExists(clsid + "\\ProgID"));
    EXPECT_FALSE(w->DeleteKey(""));  // the root stays
    EXPECT_FALSE(w->DeleteKey("\\"));

    for (const QString& sibling : {clsid + "X", QString("CLSID\\{1"), QString("CLSIDX")}) {
        SCOPED_TRACE(sibling.toStdString());
        ASSERT_TRUE(w->OpenKey("\\" + sibling, false));
        EXPECT_EQ(w->ReadString(""), "keep " + sibling);
    }
    ASSERT_TRUE(w->OpenKey("\\CLSID", false));
    EXPECT_EQ(w->GetKeyNames(), (QStringList{"{1", clsid.section('\\', 1) + "X"}));
    EXPECT_TRUE(w->HasSubKeys());

    // A key made again under the old name starts without the old values.
    ASSERT_TRUE(w->OpenKey("\\" + clsid + "\\InprocServer32", true));
    EXPECT_TRUE(w->GetValueNames().isEmpty());
    EXPECT_FALSE(w->HasSubKeys());
}

TEST_F(Registry, CurrentKeyDeletedByAnotherObject) {
    auto a = reg();
    ASSERT_TRUE(a->OpenKey("Software\\Microsoft\\Internet Explorer\\Main", true));
    a->WriteString("Start Page", "about:blank");
    EXPECT_TRUE(reg()->DeleteKey("Software\\Microsoft\\Internet Explorer"));
    EXPECT_EQ(a->ReadString("Start Page"), "");
    EXPECT_FALSE(a->ValueExists("Start Page"));
    try {
        a->WriteString("Start Page", "x");
        ADD_FAILURE() << "wrote into a deleted key";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains("Start Page")) << e.message().toStdString();
    }
}

TEST_F(Registry, ReadAccessDoesNotWriteOrCreateFiles) {
    auto r = reg(HKEY_LOCAL_MACHINE, KEY_READ);
    EXPECT_FALSE(r->OpenKey("SOFTWARE\\Microsoft\\Internet Explorer", false));
    EXPECT_FALSE(r->KeyExists("SOFTWARE"));
    EXPECT_FALSE(QFileInfo::exists(path("HKLM.db")));  // reading an absent hive makes no file

    {
        auto w = reg(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(w->OpenKey("SOFTWARE\\Microsoft\\Internet Explorer", true));
        w->WriteString("svcVersion", "11.0.9600.19036");
    }
    ASSERT_TRUE(r->OpenKey("SOFTWARE\\Microsoft\\Internet Explorer", false));
    EXPECT_EQ(r->ReadString("svcVersion"), "11.0.9600.19036");
    EXPECT_THROW(r->WriteString("svcVersion", "7.0"), Exception);
    EXPECT_FALSE(r->DeleteValue("svcVersion"));
    auto again = reg(HKEY_LOCAL_MACHINE, KEY_READ);
    ASSERT_TRUE(again->OpenKeyReadOnly("SOFTWARE\\Microsoft\\Internet Explorer"));
    EXPECT_EQ(again->ReadString("svcVersion"), "11.0.9600.19036");
}

TEST_F(Registry, DamagedHiveFileOpensNothing) {
    QFile file(path("HKCU.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    auto r = reg();
    EXPECT_FALSE(r->OpenKey("Software", true));
    EXPECT_FALSE(r->KeyExists("Software"));
    EXPECT_FALSE(r->DeleteKey("Software"));
    EXPECT_THROW(r->CreateKey("Software"), Exception);
    auto ro = reg(HKEY_CURRENT_USER, KEY_READ);
    EXPECT_FALSE(ro->OpenKey("Software", false));
}
