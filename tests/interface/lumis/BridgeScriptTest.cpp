// A script run by jxscript creates JxInterFace.JxLumis from the registered
// library and calls the stand-in for the outside component through it.
#include "tests/interface/lumis/StandInRegistration.h"
#include "tests/platform/activex/LibraryFixtures.h"
#include "tests/service/support/RegistrySandbox.h"
#include "tests/tools/jxscript/ScriptProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

class LumisScript : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterComLibrary(QStringLiteral(JX_INTERFACE_LIBRARY))); }

    // Runs the script in the test's folder, where the library keeps its logs.
    ScriptRun run(const QString& script) {
        const QString file = folder_.filePath(QStringLiteral("lumis.js"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        f.write(script.toUtf8());
        f.close();
        return ScriptProcess::start({file}, 60000, folder_.path());
    }

    RegistrySandbox registry_;
    QTemporaryDir folder_;
};

TEST_F(LumisScript, ScriptCallsTheComponentByNameAndGetsItsAnswersAndFailures) {
    RegisterStandIn();
    const ScriptRun result = run(QStringLiteral(R"(
        var lumis = new ActiveXObject('JxInterFace.JxLumis');
        print(lumis.f_interface(' F_Interface_TF ', '门诊退费'));
        print(lumis.F_INTERFACE_YPRK('int:12'));
        print('[' + lumis.f_interface('f_test', 'int:1') + ']');
        try {
            lumis.f_interface('f_interface_jscx', 'fail:医保中心连接失败. ');
            print('no failure');
        } catch (e) {
            print('failed: ' + e.message);
        }
        print(lumis.f_interface_yprk('again'));
    )"));
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("f_interface_tf|门诊退费\n12\n[]\nfailed: 医保中心连接失败\n"
                                         "f_interface_yprk|again\n"));
    EXPECT_FALSE(QDir(folder_.filePath(QStringLiteral("jxlog"))).entryList({QStringLiteral("jxLumis*.log")}, QDir::Files).isEmpty());
}

TEST_F(LumisScript, WithoutTheComponentANamedCallFailsWithTheClass) {
    const ScriptRun result = run(QStringLiteral(R"(
        var lumis = new ActiveXObject('JxInterFace.JxLumis');
        print('[' + lumis.f_interface('unknown', 'x') + ']');
        lumis.f_interface_yprk('x');
    )"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, QStringLiteral("[]\n"));
    EXPECT_TRUE(result.err.contains(QStringLiteral("Class not registered, ClassID: {91B8E25E-881F-4FF2-9073-7DB116F34BEC}")))
        << result.err.toStdString();
}

} // namespace
} // namespace jx::test
