// The "cn" and "ccn" codes in memo value formatting and in the plain text of
// memos without expressions.
#include "report/engine/format/MemoChineseFormats.h"

#include <QDate>
#include <QLocale>
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

using namespace jx::format;

namespace {

const NumberFormatSettings kDot{QStringLiteral("."), QStringLiteral(",")};
const NumberFormatSettings kComma{QStringLiteral(","), QStringLiteral(".")};

const QString kMoney1234_5 = QStringLiteral("壹仟贰佰叁拾肆元伍角");
const QString kDigits1234_5 = QStringLiteral("壹贰叁肆伍零");
const QString kTooLarge = QStringLiteral("数字太大(大于十亿)");

struct ValueCase {
    QVariant value;
    QString format;
    QString text;
};

QString formatData(const QVariant& value, const QString& format) {
    return FormatNumericWithChineseCodes(value, format, QStringLiteral("."), QStringLiteral(","), kDot);
}

} // namespace

TEST(MemoFormatData, CodesAreFoundAnywhereAndCaseSensitively) {
    const std::vector<ValueCase> cases = {
        {1234.5, "cn", kMoney1234_5},
        {1234.5, "ccn", kDigits1234_5},
        {1234.5, "#,##0.00cn", kMoney1234_5},
        {1234.5, "cn#,##0.00", kMoney1234_5},
        {1234.5, "#,##0.00ccn", kDigits1234_5},
        {1234.5, "%2.2fccn", kDigits1234_5},
        {1234.5, "CN", "CN"},
        {1234.5, "Ccn", kMoney1234_5},
        {1234.5, "#,##0.00", "1,234.50"},
        {1234.5, "%2.2f", "1234.50"},
        {1234.5, "", "1234.5"},
        {0.0, "cn", ""},
        {0.0, "ccn", "零零零"},
        {-0.5, "cn", "负伍角"},
        {1e10, "cn", kTooLarge},
        {1e10, "ccn", "壹零零零零零零零零零零零零"},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(formatData(c.value, c.format), c.text) << c.format.toStdString();
}

TEST(MemoFormatData, ValuesOfEveryNumericTypeAndNumericTexts) {
    const std::vector<ValueCase> cases = {
        {QVariant(10), "cn", "壹拾元整"},
        {QVariant(qlonglong(100000001)), "cn", "壹亿零壹元整"},
        {QVariant(8u), "ccn", "捌零零"},
        {QVariant(1234.5f), "cn", kMoney1234_5},
        {QVariant(QStringLiteral("1234.5")), "cn", kMoney1234_5},
        {QVariant(QStringLiteral(" 12\t")), "ccn", "壹贰零零"},
        {QVariant(QStringLiteral("1234.5")), "0.0", "1234.5"},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(formatData(c.value, c.format), c.text) << c.format.toStdString();
}

TEST(MemoFormatData, NullIsEmptyAndWhatIsNoNumberKeepsItsPlainText) {
    const std::vector<ValueCase> cases = {
        {QVariant(), "cn", ""},
        {QVariant::fromValue(nullptr), "#,##0.00", ""},
        {QVariant(QStringLiteral("abc")), "cn", "abc"},
        {QVariant(QStringLiteral("1,234.50")), "ccn", "1,234.50"},
        {QVariant(QStringLiteral("")), "cn", ""},
        {QVariant(true), "cn", "True"},
        {QVariant(QDate(2024, 1, 2)), "cn", "2024-01-02"},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(formatData(c.value, c.format), c.text) << c.format.toStdString();
}

TEST(MemoFormatData, EngineFormattingFailureGivesThePlainText) {
    EXPECT_EQ(formatData(1.5, "%d"), "1.5");
    EXPECT_EQ(formatData(QVariant(QStringLiteral("2.50")), "%s"), "2.50");
    EXPECT_EQ(formatData(3, "%d"), "3");
    EXPECT_EQ(formatData(3, "%2000000000d"), "3");
}

TEST(MemoFormatData, FormatSeparatorsReplaceTheDefaultOnes) {
    // Default "." and "," written by the engine, the format asks for "," and ".".
    EXPECT_EQ(FormatNumericWithChineseCodes(1234567.5, "#,##0.00", ",", ".", kDot), "1.234.567,50");
    EXPECT_EQ(FormatNumericWithChineseCodes(1234567.5, "%n", ",", ".", kDot), "1.234.567,50");
    EXPECT_EQ(FormatNumericWithChineseCodes(1234.5, "#,##0.00", "", "", kDot), "1,234.50");
    EXPECT_EQ(FormatNumericWithChineseCodes(1234.5, "#,##0.00", " ", "'", kComma), "1'234 50");
    // Chinese texts hold no separator, so the substitution leaves them as they are.
    EXPECT_EQ(FormatNumericWithChineseCodes(1234.5, "#,##0.00cn", ",", ".", kDot), kMoney1234_5);
    // A numeric text is read with the default decimal separator.
    EXPECT_EQ(FormatNumericWithChineseCodes(QStringLiteral("1234,5"), "cn", ".", ",", kComma), kMoney1234_5);
}

TEST(MemoFormatData, DefaultSettingsAreTheSystemLocale) {
    const QLocale system = QLocale::system();
    const QString expected = QStringLiteral("1234") + system.decimalPoint() + QStringLiteral("50");
    EXPECT_EQ(FormatNumericWithChineseCodes(1234.5, "0.00", system.decimalPoint(), system.groupSeparator()), expected);
    EXPECT_EQ(FormatNumericWithChineseCodes(1234.5, "cn", ".", ","), kMoney1234_5);
}

TEST(MemoGetData, ExpressionsAreFoundByTheOpeningDelimiter) {
    EXPECT_TRUE(MemoTextHoldsExpressions("[<Data.\"Amount\">]", "[,]"));
    EXPECT_TRUE(MemoTextHoldsExpressions("Sum: [a]", "[,]"));
    EXPECT_FALSE(MemoTextHoldsExpressions("1234.5", "[,]"));
    EXPECT_FALSE(MemoTextHoldsExpressions("a]", "[,]"));
    EXPECT_TRUE(MemoTextHoldsExpressions("<%a%>", "<%,%>"));
    EXPECT_FALSE(MemoTextHoldsExpressions("[a]", "<%,%>"));
    EXPECT_FALSE(MemoTextHoldsExpressions("[a]", ""));
}

TEST(MemoGetData, ExpressionValueWithCcnIsDigitText) {
    // The expression branch hands the value it computed to FormatData.
    ASSERT_TRUE(MemoTextHoldsExpressions("[<Data.\"Amount\">]", "[,]"));
    EXPECT_EQ(formatData(1234.5, "ccn"), kDigits1234_5);
}

TEST(MemoGetData, PlainTextWithExactCodeIgnoringCase) {
    struct TextCase {
        QString text;
        QString format;
        QString result;
    };
    const std::vector<TextCase> cases = {
        {"1234.5", "cn", kMoney1234_5},
        {"1234.5", "CN", kMoney1234_5},
        {"1234.5", "cN", kMoney1234_5},
        {"1234.5", "ccn", kDigits1234_5},
        {"1234.5", "CcN", kDigits1234_5},
        {"  1234.5\t\r\n", "cn", kMoney1234_5},
        {"1.5e3", "cn", "壹仟伍佰元整"},
        {"-0.5", "cn", "负伍角"},
        {"0", "cn", ""},
        {"0", "ccn", "零零零"},
        {"1000000000", "cn", kTooLarge},
        {"999999999.991", "cn", kTooLarge},
        // Not a number: the text stays.
        {"1,234.50", "cn", "1,234.50"},
        {"abc", "cn", "abc"},
        {"", "cn", ""},
        {"12 元", "ccn", "12 元"},
        // Not exactly a code: the text stays.
        {"1234.5", "#,##0.00cn", "1234.5"},
        {"1234.5", " cn", "1234.5"},
        {"1234.5", "cnn", "1234.5"},
        {"1234.5", "#,##0.00", "1234.5"},
        {"1234.5", "", "1234.5"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(ConvertPlainMemoText(c.text, c.format, kDot), c.result)
            << c.text.toStdString() << " / " << c.format.toStdString();
}

TEST(MemoGetData, PlainTextIsReadWithTheDefaultDecimalSeparator) {
    EXPECT_EQ(ConvertPlainMemoText("1234,5", "cn", kComma), kMoney1234_5);
    EXPECT_EQ(ConvertPlainMemoText("1234.5", "cn", kComma), "1234.5");
    EXPECT_EQ(ConvertPlainMemoText("1234.5", "cn"), ConvertPlainMemoText("1234.5", "cn", DefaultNumberFormatSettings()));
}

TEST(MemoGetData, DataFieldWithUpperCaseCodeGetsOrdinaryFormatting) {
    // The same "CN" that converts plain text is no code to value formatting.
    EXPECT_EQ(ConvertPlainMemoText("1234.5", "CN", kDot), kMoney1234_5);
    EXPECT_EQ(formatData(1234.5, "CN"), "CN");
}
