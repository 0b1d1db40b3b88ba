// A page in the browser shell window calls the outside component's functions
// by name through JxInterFace.JxLumis: answers come back as text, failures
// as script errors with the component's description. The component is the
// tests' stand-in, registered only in the test's registry.
#include "tests/interface/lumis/StandInRegistration.h"
#include "tests/interface/page/ShellPage.h"

#include <QDir>

namespace jx::test {
namespace {

// Each call's answer, or "error: " and the message of the error it threw.
const QString kBridgePage = QStringLiteral(R"(
    var lumis = new ActiveXObject('JxInterFace.JxLumis');
    function ask(call) {
        try { return '[' + call() + ']'; } catch (e) { return 'error: ' + e.message; }
    }
    function named(name, text) { return ask(function () { return lumis.f_interface(name, text); }); }
    function yprk(text) { return ask(function () { return lumis.f_interface_yprk(text); }); }
)");

class PageLumis : public ShellPage {
protected:
    void open() {
        window_ = openPage(QStringLiteral("lumis.html"), kBridgePage);
        ASSERT_NE(window_, nullptr);
    }
};

TEST_F(PageLumis, PageCallsTheComponentByNameAndReadsItsAnswers) {
    RegisterStandIn();
    ASSERT_NO_FATAL_FAILURE(open());
    const struct {
        const char* call;
        QString answer;
    } cases[] = {
        {"named(' F_Interface_TF ', '门诊退费')", QStringLiteral("[f_interface_tf|门诊退费]")},
        {"named('f_interface_netsales_n', '网售')", QStringLiteral("[f_interface_netsales_n|网售]")},
        {"yprk('药品入库')", QStringLiteral("[f_interface_yprk|药品入库]")},
        {"lumis.F_INTERFACE_YPRK('int:12')", QStringLiteral("12")},
        {"named('f_interface_ypck', 'empty')", QStringLiteral("[]")},
        // Outside the fourteen names nothing is called.
        {"named('f_test', 'int:1')", QStringLiteral("[]")},
        {"named('f_interface_unknown', 'x')", QStringLiteral("[]")},
        {"named('f_interface_jscx', 'fail:医保中心连接失败. ')", QStringLiteral("error: 医保中心连接失败")},
        {"yprk('null')", QStringLiteral("error: Could not convert variant of type (Null) into type (OleStr)")},
        // The object stays usable after its failures.
        {"yprk('again')", QStringLiteral("[f_interface_yprk|again]")},
    };
    for (const auto& c : cases) EXPECT_EQ(call(QString::fromUtf8(c.call)), c.answer) << c.call;
    EXPECT_FALSE(QDir(program_.filePath(QStringLiteral("jxlog"))).entryList({QStringLiteral("jxLumis*.log")}, QDir::Files).isEmpty());
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(PageLumis, WithoutTheComponentANamedCallFailsWithItsClass) {
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(call(QStringLiteral("named('other', 'x')")), QStringLiteral("[]"));
    EXPECT_EQ(call(QStringLiteral("yprk('x')")),
              QStringLiteral("error: Class not registered, ClassID: {91B8E25E-881F-4FF2-9073-7DB116F34BEC}"));
    // Installed afterwards, the next call binds to it.
    RegisterStandIn();
    EXPECT_EQ(call(QStringLiteral("yprk('x')")), QStringLiteral("[f_interface_yprk|x]"));
}

} // namespace
} // namespace jx::test
