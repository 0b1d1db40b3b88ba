// Failures of members become HRESULTs with error information; a failure
// while making an object becomes the "DAX Error" box.
#include "tests/interface/InProcessServer.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

using namespace jx;
using namespace jx::com;
using namespace jx::jxinterface;
using namespace jx::test;

namespace {

// A bridge object whose members fail the ways members can.
class FailingLumis final : public TJxAutoObject<IJxLumis> {
public:
    explicit FailingLumis(TAutoObjectFactory& factory) : TJxAutoObject(factory) {}
    HRESULT f_interface_yprk(BSTR instr, BSTR* Result) override {
        return Guard([&] {
            const QString text = toQString(instr);
            if (text == u"com") throw ComError(E_ACCESSDENIED, QStringLiteral("拒绝访问"));
            if (text == u"positive") throw ComError(S_FALSE, QStringLiteral("not an error code"));
            if (text == u"plain") throw jx::Exception(QStringLiteral("接口调用失败"));
            if (text == u"std") throw std::runtime_error("bad thing");
            *Result = SysAllocString(QStringView(QStringLiteral("ok:") + text));
        });
    }
    HRESULT f_interface(BSTR, BSTR, BSTR* Result) override {
        *Result = nullptr;
        return S_OK;
    }
};

struct GuardCase {
    const char* input;
    HRESULT code;
    const char* message;
};

class MemberGuard : public ::testing::TestWithParam<GuardCase> {
protected:
    TAutoObjectFactory factory{ComServer(), CLASS_JxLumis, &CreateAutoObject<FailingLumis>};
};

TEST_P(MemberGuard, ExceptionsBecomeCodeAndErrorInformation) {
    const GuardCase& c = GetParam();
    ComPtr<IJxLumis> lumis;
    ASSERT_EQ(factory.CreateInstance(nullptr, IID_IJxLumis, lumis.outVoid()), S_OK);
    Bstr result;
    EXPECT_EQ(lumis->f_interface_yprk(Bstr(QString::fromUtf8(c.input)).get(), result.out()), c.code);
    ComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, info.out()), S_OK);
    Bstr description, source;
    GUID guid;
    info->GetDescription(description.out());
    info->GetSource(source.out());
    info->GetGUID(&guid);
    EXPECT_EQ(description.toQString(), QString::fromUtf8(c.message));
    EXPECT_EQ(source.toQString(), QStringLiteral("JxInterFace.JxLumis"));
    EXPECT_EQ(guid, IID_IJxLumis);

    // Through dispatch, a script sees the message with the exception.
    ComPtr<IDispatch> dispatch = lumis.query<IDispatch>(IID_IDispatch);
    Variant arg = Variant::fromString(QString::fromUtf8(c.input));
    DISPPARAMS params{arg.get(), nullptr, 1, 0};
    EXCEPINFO excep{};
    Variant out;
    EXPECT_EQ(dispatch->Invoke(DISPID_JxLumis_f_interface_yprk, IID_NULL, 0, DISPATCH_METHOD, &params, out.get(), &excep,
                               nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, c.code);
    EXPECT_EQ(toQString(excep.bstrDescription), QString::fromUtf8(c.message));
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrHelpFile);

    // The object stays usable.
    EXPECT_EQ(lumis->f_interface_yprk(Bstr(QStringLiteral("again")).get(), result.out()), S_OK);
    EXPECT_EQ(result.toQString(), QStringLiteral("ok:again"));
}

INSTANTIATE_TEST_SUITE_P(Failures, MemberGuard,
                         ::testing::Values(GuardCase{"com", E_ACCESSDENIED, "拒绝访问"},
                                           GuardCase{"positive", E_UNEXPECTED, "not an error code"},
                                           GuardCase{"plain", E_UNEXPECTED, "接口调用失败"},
                                           GuardCase{"std", E_UNEXPECTED, "bad thing"}),
                         [](const auto& info) { return std::string(info.param.input); });

class Unmakeable final : public TJxAutoObject<IJxLumis> {
public:
    explicit Unmakeable(TAutoObjectFactory& factory) : TJxAutoObject(factory) {}
    void Initialize() override {
        TJxAutoObject::Initialize();
        throw jx::Exception(message);
    }
    HRESULT f_interface_yprk(BSTR, BSTR*) override { return E_NOTIMPL; }
    HRESULT f_interface(BSTR, BSTR, BSTR*) override { return E_NOTIMPL; }
    static inline QString message;
};

TEST(ObjectCreation, FailureShowsTheDaxErrorBoxAndMakesNoObject) {
    TAutoObjectFactory factory{ComServer(), CLASS_JxLumis, &CreateAutoObject<Unmakeable>};
    const ULONG objectsBefore = ComServer().ObjectCount();
    const struct {
        QString message, shown;
    } cases[] = {
        {QStringLiteral("无法创建日志文件"), QStringLiteral("无法创建日志文件.")},
        {QStringLiteral("Cannot open the log"), QStringLiteral("Cannot open the log.")},
        {QStringLiteral("Already ends."), QStringLiteral("Already ends.")},
        {QStringLiteral("ends with a space "), QStringLiteral("ends with a space ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        RecordedBoxes boxes;
        Unmakeable::message = c.message;
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(factory.CreateInstance(nullptr, IID_IUnknown, &out), E_UNEXPECTED);
        EXPECT_EQ(out, nullptr);
        const auto shown = boxes.shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.shown);
        EXPECT_EQ(shown[0].caption, QStringLiteral("DAX Error"));
        EXPECT_EQ(ComServer().ObjectCount(), objectsBefore);
    }
}

} // namespace
