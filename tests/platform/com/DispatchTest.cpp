// Type information loaded from the program's own file, and standard
// dispatch through it into a component's vtable.
#include "tests/platform/com/Calculator.h"

#include <gtest/gtest.h>
#include <thread>

using namespace jx::com;
using namespace jx::test;

namespace {

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        lib_ = calculatorTypeLib();
        ASSERT_TRUE(lib_);
        ASSERT_EQ(lib_->GetTypeInfoOfGuid(IID_ICalculator, info_.out()), S_OK);
        calc_ = ComObject<ICalculator>::make<Calculator>(info_);
    }

    DISPID idOf(const char16_t* name) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(calc_->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
        return id;
    }

    // Arguments in call order (rgvarg gets them reversed).
    HRESULT call(DISPID id, WORD flags, std::vector<Variant> args, Variant* result = nullptr, EXCEPINFO* excep = nullptr,
                 UINT* argErr = nullptr, bool put = false) {
        std::vector<VARIANT> reversed;
        for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(*it->get());
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{reversed.data(), put ? &named : nullptr, static_cast<UINT>(reversed.size()), put ? 1u : 0u};
        const HRESULT hr = calc_->Invoke(id, IID_NULL, 0, flags, &params, result ? result->get() : nullptr, excep, argErr);
        // Values the member replaced in place are written back.
        for (std::size_t i = 0; i < reversed.size(); ++i) *args[args.size() - 1 - i].get() = reversed[i];
        for (auto& a : args) VariantInit(a.get());
        return hr;
    }

    ComPtr<ITypeLib> lib_;
    ComPtr<ITypeInfo> info_;
    ComPtr<Calculator> calc_;
};

TEST_F(Dispatch, LibraryCarriesItsDescription) {
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib_->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, LIBID_CalcLib);
    EXPECT_EQ(attr->wMajorVerNum, 2);
    EXPECT_EQ(attr->wMinorVerNum, 1);
    EXPECT_EQ(attr->syskind, SYS_WIN32);
    lib_->ReleaseTLibAttr(attr);
    EXPECT_EQ(lib_->GetTypeInfoCount(), 3u);

    TYPEATTR* ta = nullptr;
    ASSERT_EQ(info_->GetTypeAttr(&ta), S_OK);
    EXPECT_EQ(ta->typekind, TKIND_DISPATCH);
    EXPECT_EQ(ta->wTypeFlags, TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE);
    EXPECT_EQ(ta->cFuncs, 7);
    info_->ReleaseTypeAttr(ta);

    Bstr name, doc;
    ASSERT_EQ(info_->GetDocumentation(MEMBERID_NIL, name.out(), doc.out(), nullptr, nullptr), S_OK);
    EXPECT_EQ(name.toQString(), QStringLiteral("ICalculator"));
    EXPECT_EQ(doc.toQString(), QStringLiteral("Calculator for the dispatch tests"));

    FUNCDESC* fd = nullptr;
    ASSERT_EQ(info_->GetFuncDesc(0, &fd), S_OK);
    EXPECT_EQ(fd->memid, 1);
    EXPECT_EQ(fd->oVft, static_cast<SHORT>(7 * sizeof(void*)));
    EXPECT_EQ(fd->cParams, 3);
    EXPECT_EQ(fd->lprgelemdescParam[2].paramdesc.wParamFlags, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
    EXPECT_EQ(fd->lprgelemdescParam[2].tdesc.vt, VT_PTR);
    EXPECT_EQ(fd->lprgelemdescParam[2].tdesc.lptdesc->vt, VT_INT);
    info_->ReleaseFuncDesc(fd);
}

TEST_F(Dispatch, NamesMatchWithoutRegardToLetterCase) {
    for (const char16_t* name : {u"add", u"ADD", u"Add", u"aDd"}) EXPECT_EQ(idOf(name), 1);
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"add"), const_cast<LPOLESTR>(u"RIGHT"), const_cast<LPOLESTR>(u"nope")};
    DISPID ids[3];
    EXPECT_EQ(calc_->GetIDsOfNames(IID_NULL, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 1);  // the parameter's position
    EXPECT_EQ(ids[2], DISPID_UNKNOWN);
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"Subtract")};
    DISPID id;
    EXPECT_EQ(calc_->GetIDsOfNames(IID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

TEST_F(Dispatch, MethodConvertsArgumentsAndCarriesTheRetvalBack) {
    Variant result;
    ASSERT_EQ(call(1, DISPATCH_METHOD, {Variant::fromString(QStringLiteral("40")), Variant::fromDouble(2.0)}, &result), S_OK);
    EXPECT_EQ(result.type(), VT_INT);
    EXPECT_EQ(result.get()->intVal, 42);

    ASSERT_EQ(call(6, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {Variant::fromI4(5)}, &result), S_OK);
    EXPECT_EQ(result.type(), VT_R8);
    EXPECT_DOUBLE_EQ(result.get()->dblVal, 2.5);

    ASSERT_EQ(call(2, DISPATCH_METHOD, {Variant::fromBool(true)}, &result), S_OK);
    EXPECT_EQ(result.toString(), QStringLiteral("11:True"));  // the VARIANT arrived as it was
}

TEST_F(Dispatch, PropertyPutAndGet) {
    ASSERT_EQ(call(4, DISPATCH_PROPERTYPUT, {Variant::fromString(QStringLiteral("收银台"))}, nullptr, nullptr, nullptr, true), S_OK);
    EXPECT_EQ(calc_->name, QStringLiteral("收银台"));
    Variant result;
    ASSERT_EQ(call(4, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.toString(), QStringLiteral("收银台"));
    // A put of a number arrives as its text.
    ASSERT_EQ(call(4, DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF, {Variant::fromI4(7)}, nullptr, nullptr, nullptr, true), S_OK);
    EXPECT_EQ(calc_->name, QStringLiteral("7"));
}

TEST_F(Dispatch, InOutVariantIsReplacedInTheCallersArgument) {
    Variant arg = Variant::fromI4(3);
    VARIANT slot = *arg.get();
    DISPPARAMS params{&slot, nullptr, 1, 0};
    ASSERT_EQ(calc_->Invoke(5, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    VariantInit(arg.get());
    Variant after(slot);
    VariantClear(&slot);
    EXPECT_EQ(after.toString(), QStringLiteral("swapped:3"));
}

struct DispatchFault {
    const char* name;
    DISPID id;
    WORD flags;
    std::vector<Variant> args;
    HRESULT result;
    int argErr;  // -1: not set
};

class DispatchFaults : public Dispatch, public ::testing::WithParamInterface<DispatchFault> {};

TEST_P(DispatchFaults, AnswerTheDispatchCode) {
    const DispatchFault& f = GetParam();
    UINT argErr = 12345;
    Variant result;
    EXPECT_EQ(call(f.id, f.flags, f.args, &result, nullptr, &argErr), f.result);
    if (f.argErr >= 0) {
        EXPECT_EQ(argErr, static_cast<UINT>(f.argErr));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DispatchFaults,
    ::testing::Values(
        DispatchFault{"unknown_member", 99, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, -1},
        DispatchFault{"too_many_arguments", 1, DISPATCH_METHOD, {Variant::fromI4(1), Variant::fromI4(2), Variant::fromI4(3)}, DISP_E_BADPARAMCOUNT, -1},
        DispatchFault{"missing_argument", 1, DISPATCH_METHOD, {Variant::fromI4(1)}, DISP_E_PARAMNOTOPTIONAL, -1},
        // rgvarg index 0 is the last argument.
        DispatchFault{"text_that_is_no_int", 1, DISPATCH_METHOD, {Variant::fromI4(1), Variant::fromString(QStringLiteral("x"))}, DISP_E_TYPEMISMATCH, 0},
        DispatchFault{"first_argument_mismatch", 1, DISPATCH_METHOD, {Variant::null(), Variant::fromI4(1)}, DISP_E_TYPEMISMATCH, 1},
        DispatchFault{"overflow", 1, DISPATCH_METHOD, {Variant::fromDouble(1e12), Variant::fromI4(1)}, DISP_E_OVERFLOW, 1},
        DispatchFault{"put_on_a_method", 1, DISPATCH_PROPERTYPUT, {Variant::fromI4(1)}, DISP_E_MEMBERNOTFOUND, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dispatch, FailingMemberBringsItsErrorInformation) {
    EXCEPINFO excep{};
    const HRESULT hr = call(3, DISPATCH_METHOD, {Variant::fromString(QStringLiteral("余额不足"))}, nullptr, &excep);
    EXPECT_EQ(hr, DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, E_INVALIDARG);
    EXPECT_EQ(toQString(excep.bstrDescription), QStringLiteral("余额不足"));
    EXPECT_EQ(toQString(excep.bstrSource), QStringLiteral("CalcLib.Calculator"));
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrHelpFile);
    // The error information was handed over with the exception.
    ComPtr<IErrorInfo> left;
    EXPECT_EQ(GetErrorInfo(0, left.out()), S_FALSE);
}

TEST(ErrorInfo, OneSlotPerThread) {
    ComPtr<ICreateErrorInfo> create;
    ASSERT_EQ(CreateErrorInfo(create.out()), S_OK);
    create->SetDescription(const_cast<LPOLESTR>(u"here"));
    const GUID g{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    create->SetGUID(g);
    ASSERT_EQ(SetErrorInfo(0, create.query<IErrorInfo>(IID_IErrorInfo).get()), S_OK);

    HRESULT elsewhere = S_OK;
    std::thread([&] {
        ComPtr<IErrorInfo> info;
        elsewhere = GetErrorInfo(0, info.out());
    }).join();
    EXPECT_EQ(elsewhere, S_FALSE);

    ComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, info.out()), S_OK);
    Bstr description;
    info->GetDescription(description.out());
    EXPECT_EQ(description.toQString(), QStringLiteral("here"));
    GUID got;
    info->GetGUID(&got);
    EXPECT_EQ(got, g);
    EXPECT_EQ(GetErrorInfo(0, info.out()), S_FALSE);
    EXPECT_FALSE(info);
}

TEST(ComErrorCheck, UsesErrorInformationThenSystemTextThenCode) {
    try {
        check(E_POINTER);
        FAIL() << "no exception";
    } catch (const ComError& e) {
        EXPECT_EQ(e.code(), E_POINTER);
        EXPECT_EQ(e.message(), QStringLiteral("Invalid pointer"));
    }
    try {
        check(hresult(0x80071234));
        FAIL() << "no exception";
    } catch (const ComError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("OLE error 80071234"));
    }
    EXPECT_NO_THROW(check(S_FALSE));
}

} // namespace
