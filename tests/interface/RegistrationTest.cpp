// The library registers and unregisters itself: its type library and the
// three classes, per machine or per user, stopping at a failing step.
#include "interface/JxInterFace_TLB.h"
#include "service/setup/RunEnvironment.h"
#include "tests/interface/LoadedLibrary.h"
#include "tests/service/support/RegistrySandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace jx;
using namespace jx::com;
using namespace jx::jxinterface;
using namespace jx::test;

namespace {

struct Row {
    QString key, name, value;
};

std::optional<QString> readValue(HKEY root, const QString& key, const QString& name) {
    TRegistry reg(KEY_READ);
    reg.SetRootKey(root);
    if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(name)) return std::nullopt;
    return reg.ReadString(name);
}

// Every row of the registration table, for the classes in factory order.
std::vector<Row> classRows(const QString& prefix, const QString& file) {
    struct Class {
        CLSID clsid;
        const char* progId;
        const char* description;
    };
    const Class classes[] = {{CLASS_JxWebSocket, "JxInterFace.JxWebSocket", "JxWebSocket Object"},
                             {CLASS_JxPrint, "JxInterFace.JxPrint", ""},
                             {CLASS_JxLumis, "JxInterFace.JxLumis", ""}};
    const QString libid = guidToString(LIBID_JxInterFace);
    std::vector<Row> rows;
    for (const Class& c : classes) {
        const QString key = prefix + QStringLiteral("CLSID\\") + guidToString(c.clsid);
        const QString progId = QString::fromLatin1(c.progId);
        const QString description = QString::fromUtf8(c.description);
        rows.push_back({key, {}, description});
        rows.push_back({key + QStringLiteral("\\InprocServer32"), {}, file});
        rows.push_back({key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"), QStringLiteral("Apartment")});
        rows.push_back({prefix + progId, {}, description});
        rows.push_back({prefix + progId + QStringLiteral("\\Clsid"), {}, guidToString(c.clsid)});
        rows.push_back({key + QStringLiteral("\\ProgID"), {}, progId});
        rows.push_back({key + QStringLiteral("\\Version"), {}, QStringLiteral("1.0")});
        rows.push_back({key + QStringLiteral("\\TypeLib"), {}, libid});
    }
    const QString lib = prefix + QStringLiteral("TypeLib\\") + libid + QStringLiteral("\\1.0");
    rows.push_back({lib, {}, QStringLiteral("JxInterFace")});
    rows.push_back({lib + QStringLiteral("\\0\\win32"), {}, file});
    rows.push_back({lib + QStringLiteral("\\HELPDIR"), {}, QFileInfo(file).absolutePath()});
    rows.push_back({lib + QStringLiteral("\\FLAGS"), {}, QStringLiteral("0")});
    return rows;
}

void expectRegistered(HKEY root, const QString& prefix, const QString& file) {
    for (const Row& row : classRows(prefix, file)) {
        SCOPED_TRACE((row.key + u'|' + row.name).toStdString());
        EXPECT_EQ(readValue(root, row.key, row.name), row.value);
    }
}

// Nothing of the library under the root.
void expectNothingOf(HKEY root, const QString& prefix) {
    for (const QString& key : {QStringLiteral("CLSID\\") + guidToString(CLASS_JxWebSocket),
                               QStringLiteral("CLSID\\") + guidToString(CLASS_JxPrint),
                               QStringLiteral("CLSID\\") + guidToString(CLASS_JxLumis),
                               QStringLiteral("JxInterFace.JxWebSocket"), QStringLiteral("JxInterFace.JxPrint"),
                               QStringLiteral("JxInterFace.JxLumis"),
                               QStringLiteral("TypeLib\\") + guidToString(LIBID_JxInterFace),
                               QStringLiteral("Interface\\") + guidToString(IID_IJxPrint)}) {
        EXPECT_FALSE(RegistrySandbox::keyExists(root, prefix + key)) << (prefix + key).toStdString();
    }
}

class Registration : public ::testing::Test {
protected:
    RegistrySandbox sandbox;
    const LoadedInterfaceLibrary& lib = interfaceLibrary();
    const QString file = QFileInfo(lib.file).absoluteFilePath();
};

TEST_F(Registration, PerMachineWritesEveryRowUnderTheClassesRoot) {
    ASSERT_EQ(lib.DllRegisterServer(), S_OK);
    expectRegistered(HKEY_CLASSES_ROOT, QString(), file);
    EXPECT_EQ(readValue(HKEY_CLASSES_ROOT, QStringLiteral("Interface\\") + guidToString(IID_IJxPrint), QString()),
              QStringLiteral("IJxPrint"));
    expectNothingOf(HKEY_CURRENT_USER, QStringLiteral("Software\\Classes\\"));

    ASSERT_EQ(lib.DllUnregisterServer(), S_OK);
    expectNothingOf(HKEY_CLASSES_ROOT, QString());
    // Unregistering what is not registered fails at the type library.
    EXPECT_EQ(lib.DllUnregisterServer(), E_FAIL);
}

struct InstallCase {
    const char* name;
    const char16_t* commandLine;
    bool perUser;
};

class Install : public Registration, public ::testing::WithParamInterface<InstallCase> {};

TEST_P(Install, ChoosesTheRootByTheCommandLine) {
    const InstallCase& c = GetParam();
    const HKEY root = c.perUser ? HKEY_CURRENT_USER : HKEY_CLASSES_ROOT;
    const QString prefix = c.perUser ? QStringLiteral("Software\\Classes\\") : QString();
    ASSERT_EQ(lib.DllInstall(TRUE, c.commandLine), S_OK);
    expectRegistered(root, prefix, file);
    if (c.perUser)
        expectNothingOf(HKEY_CLASSES_ROOT, QString());
    else
        expectNothingOf(HKEY_CURRENT_USER, QStringLiteral("Software\\Classes\\"));

    // The choice lasts for the call only.
    EXPECT_EQ(lib.DllRegisterServer(), S_OK);
    expectRegistered(HKEY_CLASSES_ROOT, QString(), file);
    ASSERT_EQ(lib.DllUnregisterServer(), S_OK);

    ASSERT_EQ(lib.DllInstall(FALSE, c.commandLine), c.perUser ? S_OK : E_FAIL);
    expectNothingOf(root, prefix);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, Install,
                         ::testing::Values(InstallCase{"USER", u"USER", true}, InstallCase{"user", u"user", true},
                                           InstallCase{"empty", u"", false},
                                           InstallCase{"other_text", u"users", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Registration, AFailingStepAnswersEFailAndLeavesNothing) {
    // The machine's classes hive cannot be opened: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(registry::HiveFolders::single(sandbox.folder()).fileOf(HKEY_CLASSES_ROOT)));
    EXPECT_EQ(lib.DllRegisterServer(), E_FAIL);
    EXPECT_EQ(lib.DllInstall(TRUE, u""), E_FAIL);
    EXPECT_EQ(lib.DllUnregisterServer(), E_FAIL);
    expectNothingOf(HKEY_CURRENT_USER, QStringLiteral("Software\\Classes\\"));

    // Per user still works beside it.
    EXPECT_EQ(lib.DllInstall(TRUE, u"user"), S_OK);
    expectRegistered(HKEY_CURRENT_USER, QStringLiteral("Software\\Classes\\"), file);
    EXPECT_EQ(lib.DllInstall(FALSE, u"user"), S_OK);
}

TEST_F(Registration, PathsWithASpaceAreWrittenWhole) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Program Files"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString copy = folder + QStringLiteral("/libjxinterface.so");
    ASSERT_TRUE(QFile::copy(lib.file, copy));
    // The service's set-up registers the library of its program folder.
    service::RunEnvironmentSteps(QStringLiteral("http://127.0.0.1:9/jx"), folder);
    expectRegistered(HKEY_CLASSES_ROOT, QString(), QFileInfo(copy).absoluteFilePath());

    // And a page's host finds the class through it.
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(u"jxinterface.JXPRINT", &clsid), S_OK);
    EXPECT_EQ(clsid, CLASS_JxPrint);
}

} // namespace
