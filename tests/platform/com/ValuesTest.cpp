// GUID text, BSTR layout and VARIANT conversions.
#include "platform/com/Com.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace jx::com;

namespace {

TEST(Guid, FormatsBracedUpperCaseAndParsesEitherCase) {
    const GUID g{0x449C880B, 0xC073, 0x4FC0, {0x84, 0x75, 0x27, 0xC3, 0x56, 0x51, 0x96, 0xDD}};
    EXPECT_EQ(guidToString(g), QStringLiteral("{449C880B-C073-4FC0-8475-27C3565196DD}"));
    EXPECT_EQ(guidFromString(u"{449c880b-c073-4fc0-8475-27c3565196dd}"), g);
    OLECHAR buffer[39];
    EXPECT_EQ(StringFromGUID2(g, buffer, 39), 39);
    EXPECT_EQ(fromOleString(buffer), guidToString(g));
    EXPECT_EQ(StringFromGUID2(g, buffer, 38), 0);
}

TEST(Guid, RejectsMalformedText) {
    for (const char16_t* text : {u"", u"449C880B-C073-4FC0-8475-27C3565196DD", u"{449C880B-C073-4FC0-8475-27C3565196D}",
                                 u"{449C880B_C073-4FC0-8475-27C3565196DD}", u"{449C880G-C073-4FC0-8475-27C3565196DD}",
                                 u"{449C880B-C073-4FC0-8475-27C3565196DD}x"}) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_FALSE(guidFromString(QStringView(text)));
        IID iid;
        EXPECT_EQ(IIDFromString(text, &iid), E_INVALIDARG);
    }
}

TEST(Bstr, HoldsLengthPrefixAndTerminatorAndEmbeddedZeros) {
    const char16_t text[] = {u'a', 0, u'汉', u'b'};
    Bstr b = Bstr::attach(SysAllocStringLen(text, 4));
    ASSERT_NE(b.get(), nullptr);
    EXPECT_EQ(SysStringLen(b.get()), 4u);
    EXPECT_EQ(SysStringByteLen(b.get()), 8u);
    std::uint32_t prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<const char*>(b.get()) - 4, 4);
    EXPECT_EQ(prefix, 8u);
    EXPECT_EQ(b.get()[4], 0);
    EXPECT_EQ(b.toQString(), QString::fromUtf16(text, 4));

    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysAllocString(static_cast<LPCOLESTR>(nullptr)), nullptr);
    BSTR zeros = SysAllocStringLen(nullptr, 3);
    EXPECT_EQ(SysStringLen(zeros), 3u);
    EXPECT_EQ(zeros[0], 0);
    EXPECT_TRUE(SysReAllocString(&zeros, u"xyz12"));
    EXPECT_EQ(toQString(zeros), QStringLiteral("xyz12"));
    SysFreeString(zeros);
}

TEST(Variant, LayoutIsTagThreeWordsAndTwoPointerUnion) {
    EXPECT_EQ(sizeof(VARIANT), 8 + 2 * sizeof(void*));
    EXPECT_EQ(offsetof(VARIANT, lVal), 8u);
}

struct Conversion {
    const char* name;
    Variant from;
    VARTYPE to;
    WORD flags;
    HRESULT result;
    QString text;  // the converted value as text, when it succeeds
};

class VariantConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(VariantConversion, GivesTheValueOrTheCode) {
    const Conversion& c = GetParam();
    Variant out;
    EXPECT_EQ(VariantChangeType(out.get(), c.from.get(), c.flags, c.to), c.result);
    if (SUCCEEDED(c.result)) {
        EXPECT_EQ(out.type(), c.to);
        EXPECT_EQ(out.toString(), c.text);
    } else {
        EXPECT_EQ(out.type(), VT_EMPTY);
    }
}

Variant i4(LONG v) { return Variant::fromI4(v); }
Variant text(const char16_t* t) { return Variant::fromString(QString::fromUtf16(t)); }

INSTANTIATE_TEST_SUITE_P(
    Table, VariantConversion,
    ::testing::Values(
        Conversion{"int to text", i4(-42), VT_BSTR, 0, S_OK, QStringLiteral("-42")},
        Conversion{"text to int", text(u" 17 "), VT_INT, 0, S_OK, QStringLiteral("17")},
        Conversion{"text that is no number", text(u"abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
        Conversion{"null to text", Variant::null(), VT_BSTR, 0, DISP_E_TYPEMISMATCH, {}},
        Conversion{"empty to text", Variant(), VT_BSTR, 0, S_OK, QString()},
        Conversion{"empty to int", Variant(), VT_I4, 0, S_OK, QStringLiteral("0")},
        Conversion{"half rounds to even (down)", Variant::fromDouble(2.5), VT_I4, 0, S_OK, QStringLiteral("2")},
        Conversion{"half rounds to even (up)", Variant::fromDouble(3.5), VT_I4, 0, S_OK, QStringLiteral("4")},
        Conversion{"real to text", Variant::fromDouble(0.25), VT_BSTR, 0, S_OK, QStringLiteral("0.25")},
        Conversion{"too large for a short", i4(70000), VT_I2, 0, DISP_E_OVERFLOW, {}},
        Conversion{"negative to unsigned", i4(-1), VT_UI4, 0, DISP_E_OVERFLOW, {}},
        Conversion{"bool to text", Variant::fromBool(true), VT_BSTR, 0, S_OK, QStringLiteral("-1")},
        Conversion{"bool to text, alpha", Variant::fromBool(false), VT_BSTR, VARIANT_ALPHABOOL, S_OK, QStringLiteral("False")},
        Conversion{"text to bool", text(u"true"), VT_BOOL, 0, S_OK, QStringLiteral("True")},
        Conversion{"number to bool", i4(7), VT_BOOL, 0, S_OK, QStringLiteral("True")},
        Conversion{"text to real", text(u"1.5e3"), VT_R8, 0, S_OK, QStringLiteral("1500")},
        Conversion{"chinese text stays", text(u"打印"), VT_BSTR, 0, S_OK, QStringLiteral("打印")},
        Conversion{"int to currency", i4(3), VT_CY, 0, S_OK, QStringLiteral("3")}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Variant, CopyDuplicatesTextAndReferencesObjects) {
    Variant a = Variant::fromString(QStringLiteral("text"));
    Variant b(a);
    EXPECT_NE(a.get()->bstrVal, b.get()->bstrVal);
    EXPECT_EQ(b.toString(), QStringLiteral("text"));

    // A by-reference value is followed by VariantCopyInd.
    LONG target = 99;
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_I4;
    ref.plVal = &target;
    Variant direct;
    ASSERT_EQ(VariantCopyInd(direct.get(), &ref), S_OK);
    EXPECT_EQ(direct.type(), VT_I4);
    EXPECT_EQ(direct.get()->lVal, 99);
    Variant viaText;
    ASSERT_EQ(VariantChangeType(viaText.get(), &ref, 0, VT_BSTR), S_OK);
    EXPECT_EQ(viaText.toString(), QStringLiteral("99"));
}

TEST(Variant, ChangesTypeInPlace) {
    Variant v = Variant::fromString(QStringLiteral("12"));
    ASSERT_EQ(VariantChangeType(v.get(), v.get(), 0, VT_I4), S_OK);
    EXPECT_EQ(v.type(), VT_I4);
    EXPECT_EQ(v.get()->lVal, 12);
}

} // namespace
