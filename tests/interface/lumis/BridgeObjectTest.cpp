// The bridge object calls the stand-in for the outside component through
// the runtime: by name, bound through the running object table or a new
// object, with the answer as text and the component's failures passed on.
#include "interface/lumis/In_yhydjk.h"
#include "interface/lumis/LumisLogFile.h"
#include "platform/com/ComObject.h"
#include "platform/log/Logger.h"
#include "tests/interface/InProcessServer.h"
#include "tests/interface/lumis/StandInRegistration.h"
#include "tests/interface/lumis/stand-in/StandInAnswers.h"
#include "tests/service/support/RegistrySandbox.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace jx;
using namespace jx::com;
using namespace jx::jxinterface;
using namespace jx::test;

namespace {

const QString kClassNotRegistered =
    QStringLiteral("Class not registered, ClassID: {91B8E25E-881F-4FF2-9073-7DB116F34BEC}");

struct Answer {
    HRESULT code;
    QString text;
};

Answer callNamed(IJxLumis* bridge, const QString& funcname, const QString& instr) {
    Bstr result;
    const HRESULT hr = bridge->f_interface(Bstr(funcname).get(), Bstr(instr).get(), result.out());
    return {hr, result.toQString()};
}

Answer callYprk(IJxLumis* bridge, const QString& instr) {
    Bstr result;
    const HRESULT hr = bridge->f_interface_yprk(Bstr(instr).get(), result.out());
    return {hr, result.toQString()};
}

LONG callsOn(In_yhydjk* component) {
    Variant calls;
    EXPECT_EQ(component->f_test(calls.get()), S_OK);
    return calls.get()->lVal;
}

// The host's current folder is one of the test program's own while a test
// runs: the first bridge object of the process puts its log there.
const QTemporaryDir& hostFolder() {
    static const QTemporaryDir folder;
    return folder;
}

class BridgeObject : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir::setCurrent(hostFolder().path())); }
    void TearDown() override { QDir::setCurrent(previous_); }

    ComPtr<IJxLumis> bridge() { return server_.create<IJxLumis>(CLASS_JxLumis, IID_IJxLumis); }

    // A stand-in object made while the class is registered in hives of its
    // own; the test's hives do not know the class.
    static ComPtr<In_yhydjk> standInObject() {
        RegistrySandbox registered;
        RegisterStandIn();
        ComPtr<In_yhydjk> object;
        EXPECT_EQ(CoCreateInstance(CLASS_n_yhydjk, nullptr, CLSCTX_INPROC_SERVER, IID_In_yhydjk, object.outVoid()), S_OK);
        return object;
    }

    RegistrySandbox registry_;
    const QString previous_ = QDir::currentPath();
    InProcessServer server_;
};

class BridgeMethodNames : public BridgeObject, public ::testing::WithParamInterface<const char*> {};

TEST_P(BridgeMethodNames, EachNameCallsTheMethodOfThatName) {
    RegisterStandIn();
    const QString name = QString::fromLatin1(GetParam());
    const ComPtr<IJxLumis> lumis = bridge();
    const Answer answer = callNamed(lumis.get(), name, QStringLiteral("患者=张三"));
    EXPECT_EQ(answer.code, S_OK);
    EXPECT_EQ(answer.text, name + QStringLiteral("|患者=张三"));
}

INSTANTIATE_TEST_SUITE_P(Fourteen, BridgeMethodNames,
                         ::testing::Values("f_interface_sfmx", "f_interface_fymx", "f_interface_fymxyf",
                                           "f_interface_jsqr", "f_interface_jscx", "f_interface_tf",
                                           "f_interface_ybxsdh", "f_interface_ybsfmx", "f_interface_ybfymx",
                                           "f_interface_ybfymxyf", "f_interface_ypck", "f_interface_netsales_o",
                                           "f_interface_netsales_n", "f_interface_yprk"));

TEST_F(BridgeObject, YprkPassesTheTextThroughUnchanged) {
    RegisterStandIn();
    const ComPtr<IJxLumis> lumis = bridge();
    const QString sent = QStringLiteral("  <xml a=\"1\">药品入库</xml>\r\n");
    EXPECT_EQ(callYprk(lumis.get(), sent).text, QStringLiteral("f_interface_yprk|") + sent);
    // A null text reaches the component as an empty one.
    Bstr result;
    EXPECT_EQ(lumis->f_interface_yprk(nullptr, result.out()), S_OK);
    EXPECT_EQ(result.toQString(), QStringLiteral("f_interface_yprk|"));
}

TEST_F(BridgeObject, NamesAreFoldedAndTrimmedBeforeTheyAreCompared) {
    RegisterStandIn();
    const ComPtr<IJxLumis> lumis = bridge();
    EXPECT_EQ(callNamed(lumis.get(), QStringLiteral(" F_Interface_TF "), QStringLiteral("x")).text,
              QStringLiteral("f_interface_tf|x"));
    EXPECT_EQ(callNamed(lumis.get(), QStringLiteral("\t\r\nF_INTERFACE_NETSALES_N\n"), QStringLiteral("y")).text,
              QStringLiteral("f_interface_netsales_n|y"));
    // Only ASCII letters fold; inner blanks stay.
    EXPECT_EQ(callNamed(lumis.get(), QStringLiteral("f_interface _tf"), QStringLiteral("z")).text, QString());
}

TEST_F(BridgeObject, NamesOutsideTheListCallNothingEvenWithoutTheComponent) {
    const ComPtr<IJxLumis> lumis = bridge();
    for (const QString& name : {QStringLiteral("f_test"), QStringLiteral("F_TEST"), QStringLiteral(""),
                                QStringLiteral("f_interface"), QStringLiteral("f_interface_tf_"),
                                QStringLiteral("ｆ_interface_tf")}) {
        const Answer answer = callNamed(lumis.get(), name, QStringLiteral("int:1"));
        EXPECT_EQ(answer.code, S_OK) << name.toStdString();
        EXPECT_EQ(answer.text, QString()) << name.toStdString();
    }
    // Nothing was bound: a named call still fails for the missing component.
    EXPECT_EQ(callNamed(lumis.get(), QStringLiteral("f_interface_tf"), QStringLiteral("x")).code, REGDB_E_CLASSNOTREG);
}

TEST_F(BridgeObject, AMissingComponentFailsWithItsClassAndABindingIsTriedAgain) {
    const ComPtr<IJxLumis> lumis = bridge();
    const Answer missing = callYprk(lumis.get(), QStringLiteral("x"));
    EXPECT_EQ(missing.code, REGDB_E_CLASSNOTREG);
    EXPECT_EQ(missing.text, QString());
    const ErrorInfoText info = TakeErrorInfo();
    EXPECT_EQ(info.description, kClassNotRegistered);
    EXPECT_EQ(info.source, QStringLiteral("JxInterFace.JxLumis"));

    // Installed afterwards: the same object binds on its next call.
    RegisterStandIn();
    EXPECT_EQ(callYprk(lumis.get(), QStringLiteral("x")).text, QStringLiteral("f_interface_yprk|x"));
}

TEST_F(BridgeObject, ARunningObjectIsUsedInsteadOfANewOne) {
    const ComPtr<In_yhydjk> running = standInObject();
    ASSERT_TRUE(running);
    DWORD cookie = 0;
    ASSERT_EQ(RegisterActiveObject(running.get(), CLASS_n_yhydjk, ACTIVEOBJECT_STRONG, &cookie), S_OK);

    // The test's hives do not know the class: only the running object serves.
    const ComPtr<IJxLumis> lumis = bridge();
    EXPECT_EQ(callNamed(lumis.get(), QStringLiteral("f_interface_jsqr"), QStringLiteral("a")).text,
              QStringLiteral("f_interface_jsqr|a"));
    EXPECT_EQ(callYprk(lumis.get(), QStringLiteral("b")).text, QStringLiteral("f_interface_yprk|b"));
    EXPECT_EQ(callNamed(lumis.get(), QStringLiteral("f_test"), QStringLiteral("c")).text, QString());
    EXPECT_EQ(callsOn(running.get()), 2);

    // Bound once: the object keeps it after it has left the table.
    ASSERT_EQ(RevokeActiveObject(cookie, nullptr), S_OK);
    EXPECT_EQ(callYprk(lumis.get(), QStringLiteral("d")).code, S_OK);
    EXPECT_EQ(callsOn(running.get()), 3);
    // A new bridge object finds neither a running object nor the class.
    EXPECT_EQ(callYprk(bridge().get(), QStringLiteral("e")).code, REGDB_E_CLASSNOTREG);
}

// A plain object registered for the class.
class NotTheComponent final : public ComObject<IUnknown> {
    void* queryInterface(REFIID riid) override { return riid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr; }
};

TEST_F(BridgeObject, ARunningObjectWithoutTheInterfaceFailsUnexpectedly) {
    const ComPtr<IUnknown> plain = ComObject<IUnknown>::make<NotTheComponent>();
    DWORD cookie = 0;
    ASSERT_EQ(RegisterActiveObject(plain.get(), CLASS_n_yhydjk, ACTIVEOBJECT_STRONG, &cookie), S_OK);
    const ComPtr<IJxLumis> lumis = bridge();
    EXPECT_EQ(callYprk(lumis.get(), QStringLiteral("x")).code, E_UNEXPECTED);
    EXPECT_EQ(TakeErrorInfo().description, QStringLiteral("Interface not supported"));
    ASSERT_EQ(RevokeActiveObject(cookie, nullptr), S_OK);

    RegisterStandIn();
    EXPECT_EQ(callYprk(lumis.get(), QStringLiteral("x")).text, QStringLiteral("f_interface_yprk|x"));
}

struct AnswerCase {
    const char* sent;
    QString text;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.sent; }

class BridgeAnswers : public BridgeObject, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(BridgeAnswers, AnswersComeBackAsText) {
    RegisterStandIn();
    const ComPtr<IJxLumis> lumis = bridge();
    const Answer answer = callNamed(lumis.get(), QStringLiteral("f_interface_fymx"), QString::fromUtf8(GetParam().sent));
    EXPECT_EQ(answer.code, S_OK);
    EXPECT_EQ(answer.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BridgeAnswers,
                         ::testing::Values(AnswerCase{"int:12", QStringLiteral("12")},
                                           AnswerCase{"int:-7", QStringLiteral("-7")},
                                           AnswerCase{"empty", QString()},
                                           AnswerCase{"bool:1", QStringLiteral("True")},
                                           AnswerCase{"bool:0", QStringLiteral("False")},
                                           AnswerCase{"real:2.5", QLocale::system().toString(2.5)}));

TEST_F(BridgeObject, ANullAnswerIsAConversionFailure) {
    RegisterStandIn();
    const ComPtr<IJxLumis> lumis = bridge();
    const Answer answer = callYprk(lumis.get(), QStringLiteral("null"));
    EXPECT_EQ(answer.code, E_UNEXPECTED);
    EXPECT_EQ(answer.text, QString());
    EXPECT_EQ(TakeErrorInfo().description, QStringLiteral("Could not convert variant of type (Null) into type (OleStr)"));
    // The object stays usable.
    EXPECT_EQ(callYprk(lumis.get(), QStringLiteral("int:12")).text, QStringLiteral("12"));
}

struct FailureCase {
    const char* sent;
    HRESULT code;
    QString description;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.sent; }

class BridgeFailures : public BridgeObject, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BridgeFailures, AFailingMethodPassesItsCodeAndDescriptionOn) {
    RegisterStandIn();
    const ComPtr<IJxLumis> lumis = bridge();
    const Answer answer = callNamed(lumis.get(), QStringLiteral("f_interface_ybsfmx"), QString::fromUtf8(GetParam().sent));
    EXPECT_EQ(answer.code, GetParam().code);
    EXPECT_EQ(answer.text, QString());
    const ErrorInfoText info = TakeErrorInfo();
    EXPECT_EQ(info.description, GetParam().description);
    EXPECT_EQ(info.source, QStringLiteral("JxInterFace.JxLumis"));
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, BridgeFailures,
    ::testing::Values(FailureCase{"fail:医保中心连接失败.", standin::kStandInFailure, QStringLiteral("医保中心连接失败")},
                      FailureCase{"fail:No card. . \r\n\t..", standin::kStandInFailure, QStringLiteral("No card")},
                      FailureCase{"fail:v1.2 rejected", standin::kStandInFailure, QStringLiteral("v1.2 rejected")},
                      FailureCase{"fail:读卡失败。", standin::kStandInFailure, QStringLiteral("读卡失败。")},
                      // No description left: the system's text, or the code itself.
                      FailureCase{"fail", E_FAIL, QStringLiteral("Unspecified error")},
                      FailureCase{"fail:...", standin::kStandInFailure, QStringLiteral("OLE error 8004E001")}));

QString lumisLogText(const QString& folder) {
    QString text;
    const QDir logs(QDir(folder).filePath(kLumisLogFolder));
    for (const QString& name : logs.entryList({QStringLiteral("jxLumis*.log")}, QDir::Files)) {
        QFile f(logs.filePath(name));
        if (f.open(QIODevice::ReadOnly)) text += QString::fromUtf8(f.readAll());
    }
    return text;
}

TEST_F(BridgeObject, TwoObjectsWriteOneLogFileEachLineOnce) {
    const ComPtr<IJxLumis> first = bridge();
    const ComPtr<IJxLumis> second = bridge();
    EXPECT_FALSE(AttachLumisLogFile());
    log::PostLog(log::Level::Alert, QStringLiteral("医保接口日志行"));
    log::Logger::instance().flush();
    const QString text = lumisLogText(hostFolder().path());
    EXPECT_EQ(text.count(QStringLiteral("医保接口日志行")), 1) << text.toStdString();
}

} // namespace
