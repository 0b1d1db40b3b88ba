// Class lookup in the registry stand-in, servers loaded once, the running
// object table, and type-library registration.
#include "platform/registry/Registry.h"
#include "tests/platform/com/Calculator.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <link.h>

using namespace jx;
using namespace jx::com;
using namespace jx::test;

namespace {

constexpr CLSID CLSID_Probe{0x6A1C2E3D, 0x4B5F, 0x4A60, {0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8}};

// Every case runs on hives of its own.
class Runtime : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("JX_REGISTRY_DIR", dir_.path().toUtf8());
    }
    void TearDown() override { qunsetenv("JX_REGISTRY_DIR"); }

    static void write(HKEY root, const QString& key, const QString& value, const QString& name = QString()) {
        TRegistry reg;
        reg.SetRootKey(root);
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteString(name, value);
    }
    static std::optional<QString> read(HKEY root, const QString& key, const QString& name = QString()) {
        TRegistry reg(KEY_READ);
        reg.SetRootKey(root);
        if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(name)) return std::nullopt;
        return reg.ReadString(name);
    }
    static bool exists(HKEY root, const QString& key) {
        TRegistry reg(KEY_READ);
        reg.SetRootKey(root);
        return reg.KeyExists(key);
    }

    QTemporaryDir dir_;
};

bool moduleLoaded(const QString& path) {
    struct Search {
        QByteArray path;
        bool found = false;
    } search{QFileInfo(path).canonicalFilePath().toLocal8Bit()};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && QFileInfo(QString::fromLocal8Bit(info->dlpi_name)).canonicalFilePath().toLocal8Bit() == s->path)
                s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

TEST_F(Runtime, ProgIdLooksInTheUsersClassesFirstInAnyLetterCase) {
    const QString machine = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    const QString user = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
    write(HKEY_CLASSES_ROOT, QStringLiteral("Shop.Till\\Clsid"), machine);
    write(HKEY_CLASSES_ROOT, QStringLiteral("Shop.Drawer\\Clsid"), machine);
    write(HKEY_CURRENT_USER, QStringLiteral("Software\\Classes\\Shop.Till\\Clsid"), user);

    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(u"shop.TILL", &clsid), S_OK);
    EXPECT_EQ(guidToString(clsid), user);
    ASSERT_EQ(CLSIDFromProgID(u"Shop.Drawer", &clsid), S_OK);
    EXPECT_EQ(guidToString(clsid), machine);
    EXPECT_EQ(CLSIDFromProgID(u"Shop.Nothing", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(clsid, GUID_NULL);
    // A name that would reach into another key is no ProgID.
    EXPECT_EQ(CLSIDFromProgID(u"Shop.Till\\Clsid", &clsid), CO_E_CLASSSTRING);
    ASSERT_EQ(CLSIDFromString(u"shop.till", &clsid), S_OK);
    EXPECT_EQ(guidToString(clsid), user);
    EXPECT_EQ(CLSIDFromString(u"{nonsense}", &clsid), CO_E_CLASSSTRING);

    write(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\") + machine + QStringLiteral("\\ProgID"), QStringLiteral("Shop.Till"));
    LPOLESTR progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(*guidFromString(machine), &progId), S_OK);
    EXPECT_EQ(fromOleString(progId), QStringLiteral("Shop.Till"));
    CoTaskMemFree(progId);
}

TEST_F(Runtime, InprocServerIsLoadedOnceAndUnloadedWhenItAllows) {
    const QString server = QString::fromUtf8(JX_TEST_CLASS_SERVER);
    const QString clsidKey = QStringLiteral("CLSID\\") + guidToString(CLSID_Probe) + QStringLiteral("\\InprocServer32");
    IUnknown* none = reinterpret_cast<IUnknown*>(0x1);
    EXPECT_EQ(CoCreateInstance(CLSID_Probe, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&none)),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(none, nullptr);

    write(HKEY_CLASSES_ROOT, clsidKey, server);
    {
        ComPtr<IClassFactory> first, second;
        ASSERT_EQ(CoGetClassObject(CLSID_Probe, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, first.outVoid()), S_OK);
        ASSERT_EQ(CoGetClassObject(CLSID_Probe, CLSCTX_ALL, nullptr, IID_IClassFactory, second.outVoid()), S_OK);
        EXPECT_EQ(first.get(), second.get());  // one load, one factory
        EXPECT_TRUE(moduleLoaded(server));
        // Out-of-process servers do not exist here.
        ComPtr<IClassFactory> local;
        EXPECT_EQ(CoGetClassObject(CLSID_Probe, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory, local.outVoid()),
                  REGDB_E_CLASSNOTREG);
    }
    ComPtr<IUnknown> object;
    ASSERT_EQ(CoCreateInstance(CLSID_Probe, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.outVoid()), S_OK);
    ComPtr<IDispatch> notOffered;
    EXPECT_EQ(CoCreateInstance(CLSID_Probe, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, notOffered.outVoid()),
              E_NOINTERFACE);

    CoFreeUnusedLibraries();
    EXPECT_TRUE(moduleLoaded(server)) << "an object is alive";
    object.reset();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(moduleLoaded(server));

    // A registered file that is not there.
    write(HKEY_CLASSES_ROOT, clsidKey, dir_.filePath(QStringLiteral("gone.so")));
    EXPECT_EQ(CoCreateInstance(CLSID_Probe, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.outVoid()), CO_E_DLLNOTFOUND);
}

TEST_F(Runtime, RunningObjectTable) {
    ComPtr<ITypeLib> lib = calculatorTypeLib();
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(IID_ICalculator, info.out()), S_OK);
    ComPtr<Calculator> calc = ComObject<ICalculator>::make<Calculator>(info);

    ComPtr<IUnknown> found;
    EXPECT_EQ(GetActiveObject(CLSID_Calculator, nullptr, found.out()), MK_E_UNAVAILABLE);
    DWORD strong = 0, weak = 0;
    ASSERT_EQ(RegisterActiveObject(calc.get(), CLSID_Calculator, ACTIVEOBJECT_STRONG, &strong), S_OK);
    ASSERT_EQ(GetActiveObject(CLSID_Calculator, nullptr, found.out()), S_OK);
    EXPECT_EQ(found.get(), static_cast<IUnknown*>(static_cast<ICalculator*>(calc.get())));
    found.reset();
    // The strong entry holds a reference: two now, with ours.
    EXPECT_EQ(calc->AddRef(), 3u);
    calc->Release();
    ASSERT_EQ(RevokeActiveObject(strong, nullptr), S_OK);
    EXPECT_EQ(RevokeActiveObject(strong, nullptr), E_INVALIDARG);
    EXPECT_EQ(GetActiveObject(CLSID_Calculator, nullptr, found.out()), MK_E_UNAVAILABLE);

    ASSERT_EQ(RegisterActiveObject(calc.get(), CLSID_Calculator, ACTIVEOBJECT_WEAK, &weak), S_OK);
    EXPECT_NE(weak, strong);
    EXPECT_EQ(calc->AddRef(), 2u);
    calc->Release();
    ASSERT_EQ(RevokeActiveObject(weak, nullptr), S_OK);
}

struct TypeLibRoot {
    const char* name;
    bool forUser;
    HKEY root;
    const char* prefix;
};

class TypeLibRegistration : public Runtime, public ::testing::WithParamInterface<TypeLibRoot> {};

TEST_P(TypeLibRegistration, WritesAndRemovesTheUsualKeys) {
    const TypeLibRoot& where = GetParam();
    const QString prefix = QString::fromLatin1(where.prefix);
    ComPtr<ITypeLib> lib = calculatorTypeLib();
    const QString file = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString helpDir = QFileInfo(file).absolutePath();
    ASSERT_EQ(where.forUser ? RegisterTypeLibForUser(lib.get(), oleText(file), oleText(helpDir))
                            : RegisterTypeLib(lib.get(), oleText(file), oleText(helpDir)),
              S_OK);

    const QString base = prefix + QStringLiteral("TypeLib\\") + guidToString(LIBID_CalcLib) + QStringLiteral("\\2.1");
    EXPECT_EQ(read(where.root, base), QStringLiteral("CalcLib"));
    EXPECT_EQ(read(where.root, base + QStringLiteral("\\FLAGS")), QStringLiteral("0"));
    EXPECT_EQ(read(where.root, base + QStringLiteral("\\HELPDIR")), helpDir);
    EXPECT_EQ(read(where.root, base + QStringLiteral("\\0\\win32")), file);
    const QString iface = prefix + QStringLiteral("Interface\\") + guidToString(IID_ICalculator);
    EXPECT_EQ(read(where.root, iface), QStringLiteral("ICalculator"));
    EXPECT_EQ(read(where.root, iface + QStringLiteral("\\TypeLib")), guidToString(LIBID_CalcLib));
    EXPECT_EQ(read(where.root, iface + QStringLiteral("\\TypeLib"), QStringLiteral("Version")), QStringLiteral("2.1"));
    // The other root holds nothing.
    const HKEY other = where.forUser ? HKEY_CLASSES_ROOT : HKEY_CURRENT_USER;
    EXPECT_FALSE(exists(other, QStringLiteral("TypeLib")));
    EXPECT_FALSE(exists(other, QStringLiteral("Software\\Classes\\TypeLib")));

    ComPtr<ITypeLib> again;
    ASSERT_EQ(LoadRegTypeLib(LIBID_CalcLib, 2, 1, 0, again.out()), S_OK);
    EXPECT_EQ(again->GetTypeInfoCount(), 3u);

    ASSERT_EQ(where.forUser ? UnRegisterTypeLibForUser(LIBID_CalcLib, 2, 1, 0, SYS_WIN32)
                            : UnRegisterTypeLib(LIBID_CalcLib, 2, 1, 0, SYS_WIN32),
              S_OK);
    EXPECT_FALSE(exists(where.root, prefix + QStringLiteral("TypeLib\\") + guidToString(LIBID_CalcLib)));
    EXPECT_FALSE(exists(where.root, iface));
    EXPECT_EQ(LoadRegTypeLib(LIBID_CalcLib, 2, 1, 0, again.out()), TYPE_E_LIBNOTREGISTERED);
    // Nothing left to remove.
    EXPECT_EQ(where.forUser ? UnRegisterTypeLibForUser(LIBID_CalcLib, 2, 1, 0, SYS_WIN32)
                            : UnRegisterTypeLib(LIBID_CalcLib, 2, 1, 0, SYS_WIN32),
              TYPE_E_REGISTRYACCESS);
}

INSTANTIATE_TEST_SUITE_P(Roots, TypeLibRegistration,
                         ::testing::Values(TypeLibRoot{"machine", false, HKEY_CLASSES_ROOT, ""},
                                           TypeLibRoot{"user", true, HKEY_CURRENT_USER, "Software\\Classes\\"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TypeLibFile, FilesWithoutALibraryAreRefused) {
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("plain.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a type library");
    f.close();
    ComPtr<ITypeLib> lib;
    EXPECT_EQ(LoadTypeLib(oleText(text), lib.out()), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(LoadTypeLib(oleText(dir.filePath(QStringLiteral("missing"))), lib.out()), TYPE_E_CANTLOADLIBRARY);
    // A shared library without the section.
    EXPECT_EQ(LoadTypeLib(oleText(QString::fromUtf8(JX_TEST_CLASS_SERVER)), lib.out()), TYPE_E_CANTLOADLIBRARY);
}

} // namespace
