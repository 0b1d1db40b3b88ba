// Loading a COM library, calling its registration entry point, unloading it.
#include "service/setup/ComServerRegistration.h"

#include "tests/service/support/TestComLibraries.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace jx::service;
using namespace jx::test;

namespace {

class Registration : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        calls_ = dir_.filePath("calls.txt");
        qputenv("JX_TEST_REGISTRATION_LOG", calls_.toUtf8());
    }
    void TearDown() override { qunsetenv("JX_TEST_REGISTRATION_LOG"); }

    // A copy under the name the service looks for, so each case loads a file
    // of its own.
    QString install(const QString& library, const QString& name) {
        const QString target = dir_.filePath(name);
        EXPECT_TRUE(QFile::copy(library, target));
        return target;
    }

    QTemporaryDir dir_;
    QString calls_;
};

} // namespace

TEST_F(Registration, OutcomeOfEachKindOfFile) {
    struct Case {
        const char* name;
        QString source;  // empty: no file; "text": not a library
        RegistrationOutcome outcome;
        std::int32_t code;
        const char* call;  // what the library recorded, if it was called
    };
    const Case cases[] = {
        {"succeeding", kSucceedingComLibrary, RegistrationOutcome::Registered, 0, "succeeding"},
        {"failing", kFailingComLibrary, RegistrationOutcome::Failed, static_cast<std::int32_t>(0x80004005u), "failing"},
        {"entryless", kEntrylessComLibrary, RegistrationOutcome::NoEntryPoint, 0, nullptr},
        {"missing", QString(), RegistrationOutcome::Missing, 0, nullptr},
        {"not a library", QStringLiteral("text"), RegistrationOutcome::NotLoaded, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(calls_);
        const QString file = dir_.filePath(QStringLiteral("lib%1.so").arg(QString::fromUtf8(c.name).replace(' ', '_')));
        if (c.source == QLatin1String("text")) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not an ELF file\n");
        } else if (!c.source.isEmpty()) {
            install(c.source, QFileInfo(file).fileName());
        }

        const RegistrationResult result = CallDllRegisterServer(file);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(RegistrationCalls(calls_),
                  c.call ? QStringList{QStringLiteral("%1 %2").arg(c.call, file)} : QStringList{});
        EXPECT_FALSE(IsLoaded(file)) << "the library stays loaded";

        QFile::remove(calls_);
        EXPECT_EQ(RegisterComServer(file), c.outcome == RegistrationOutcome::Registered);
    }
}

TEST_F(Registration, RelativeNameIsTakenFromTheGivenFolderOnly) {
    // A bare file name is not searched for on the library path.
    EXPECT_EQ(CallDllRegisterServer(QStringLiteral("libjxinterface.so")).outcome, RegistrationOutcome::Missing);
    const QString folder = dir_.filePath("sub");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(CallDllRegisterServer(folder).outcome, RegistrationOutcome::Missing);  // a folder is no library
}

TEST(HResultText, HexOfTheCode) {
    EXPECT_EQ(HResultText(static_cast<std::int32_t>(0x80004005u)), "0x80004005");
    EXPECT_EQ(HResultText(static_cast<std::int32_t>(0x8002801Cu)), "0x8002801C");
    EXPECT_EQ(HResultText(-1), "0xFFFFFFFF");
}
