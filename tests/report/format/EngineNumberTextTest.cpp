// The engine's own number texts that numeric display formats fall back on:
// picture formats, "%" formats, plain number text, and reading numbers.
#include "platform/core/Exception.h"
#include "report/engine/format/FormatFloat.h"
#include "report/engine/format/FormatWithNumber.h"
#include "report/engine/format/TextToFloat.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

using namespace jx::format;

namespace {

const NumberFormatSettings kDot{QStringLiteral("."), QStringLiteral(",")};
const NumberFormatSettings kComma{QStringLiteral(","), QStringLiteral(".")};

struct FormatCase {
    const char* format; // UTF-8
    double value;
    const char* text;   // UTF-8
};

} // namespace

TEST(PictureFormat, PicturesWithDotDecimals) {
    const std::vector<FormatCase> cases = {
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", 0, "0.00"},
        {"#,##0", 999, "999"},
        {"#,##0", 1000, "1,000"},
        {"#,##0", -1234567, "-1,234,567"},
        {"0.00", 1234.5, "1234.50"},
        {"0.00", 1.005, "1.01"},
        {"0.00", -0.001, "0.00"},
        {"0", 0.5, "1"},
        {"0", -0.5, "-1"},
        {"0", 2.5, "3"},
        {"000", 7, "007"},
        {"#.##", 5, "5"},
        {"#", 0, ""},
        {"0.###", 1.5, "1.5"},
        {"0.0#", 1.234, "1.23"},
        {"0.0#", 1.2, "1.2"},
        {"0.0#", 1, "1.0"},
        {".00", 0.5, ".50"},
        {".00", 12.5, "12.50"},
        {"00-00", 1234, "12-34"},
        {"0", 123456, "123456"},
        {"\"¥\"#,##0.00", 1234.5, "¥1,234.50"},
        {"'合计:'0.0'元'", 12.34, "合计:12.3元"},
        {"0.00;(0.00)", -12.5, "(12.50)"},
        {"0.00;(0.00)", 12.5, "12.50"},
        {"0.00;;\"zero\"", 0, "zero"},
        {"0.00;;\"zero\"", -3, "-3.00"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.00E+00", 0, "0.00E+00"},
        {"0.0E-0", 0.00012, "1.2E-4"},
        {"0.0e-00", 1234, "1.2e03"},
        {"0.0E+0", 99.96, "1.0E+2"},
        {"", 1234.5, "1234.5"},
        {"CN", 1234.5, "CN"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value, kDot), QString::fromUtf8(c.text))
            << c.format << " / " << c.value;
}

TEST(PictureFormat, WritesTheSeparatorsOfTheSettings) {
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234567.5, kComma), QStringLiteral("1.234.567,50"));
    EXPECT_EQ(FloatToStr(0.25, kComma), QStringLiteral("0,25"));
}

TEST(PictureFormat, NonFiniteValues) {
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), std::numeric_limits<double>::quiet_NaN(), kDot), QStringLiteral("NAN"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), -std::numeric_limits<double>::infinity(), kDot), QStringLiteral("-INF"));
}

TEST(PlainNumberText, FifteenSignificantDigits) {
    const std::vector<std::pair<double, const char*>> cases = {
        {1234.5, "1234.5"},
        {-2.5, "-2.5"},
        {0, "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {0.00001, "0.00001"},
        {0.0000015, "1.5E-6"},
        {1e20, "1E20"},
        {123456789012345, "123456789012345"},
        {1234567890123456, "1.23456789012346E15"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FloatToStr(value, kDot), QString::fromUtf8(text)) << value;
}

TEST(PercentFormat, Specifiers) {
    const std::vector<FormatCase> cases = {
        {"%2.2f", 1234.567, "1234.57"},
        {"%.0f", 2.5, "3"},
        {"%f", -0.004, "0.00"},
        {"%10.2f", 3.14159, "      3.14"},
        {"%-8.1f|", 3.14, "3.1     |"},
        {"%n", 1234567.5, "1,234,567.50"},
        {"%.0n", -1234.5, "-1,235"},
        {"%g", 1234.5, "1234.5"},
        {"%.3g", 1234.5, "1.23E3"},
        {"%e", 1234.5, "1.23450000000000E+003"},
        {"%.3e", 0.000123, "1.23E-004"},
        {"%d", 42, "42"},
        {"%.5d", -42, "-00042"},
        {"%u", 7, "7"},
        {"%x", 255, "FF"},
        {"%0:.2f", 5, "5.00"},
        {"合计%.2f元", 5, "合计5.00元"},
        {"%%%.1f", 5, "%5.0"},
        {"no specifier", 5, "no specifier"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatWithNumber(QString::fromUtf8(c.format), c.value, kDot), QString::fromUtf8(c.text))
            << c.format << " / " << c.value;
    EXPECT_EQ(FormatWithNumber(QStringLiteral("%n"), 1234.5, kComma), QStringLiteral("1.234,50"));
}

TEST(PercentFormat, SpecifiersThatDoNotFitTheNumberFail) {
    const std::vector<std::pair<const char*, double>> cases = {
        {"%d", 1.5}, {"%u", -1}, {"%x", -1}, {"%s", 1},   {"%m", 1},    {"%f %f", 1},
        {"%", 1},    {"%.2", 1}, {"%*d", 1}, {"%1:d", 1}, {"%10", 1}, {"%999999999d", 1}, {"%.99999f", 1},
    };
    for (const auto& [format, value] : cases)
        EXPECT_THROW(FormatWithNumber(QString::fromUtf8(format), value, kDot), jx::Exception) << format;
}

TEST(NumberReading, ReadsPlainNumbers) {
    const std::vector<std::pair<const char*, double>> cases = {
        {"1234.5", 1234.5}, {"-12", -12}, {"+3.5", 3.5}, {".5", 0.5},      {"5.", 5},
        {"1.5E3", 1500},    {"1e-2", 0.01}, {"0", 0},    {"007", 7},       {"-0.5", -0.5},
    };
    for (const auto& [text, value] : cases) {
        const std::optional<double> read = TextToFloat(QString::fromUtf8(text), kDot);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_DOUBLE_EQ(*read, value) << text;
    }
}

TEST(NumberReading, RefusesWhatIsNoPlainNumber) {
    for (const char* text : {"", "abc", "1,234.50", "1.2.3", "12a", " 12", "12 ", "1e", "inf", "nan", "-", ".",
                             "1e999", "０１", "--1", "1e+"})
        EXPECT_FALSE(TextToFloat(QString::fromUtf8(text), kDot).has_value()) << text;
}

TEST(NumberReading, UsesTheDecimalSeparatorOfTheSettings) {
    EXPECT_DOUBLE_EQ(TextToFloat(QStringLiteral("1234,5"), kComma).value_or(0), 1234.5);
    EXPECT_FALSE(TextToFloat(QStringLiteral("1234.5"), kComma).has_value());
}

TEST(NumberReading, TrimControlsRemovesBlanksAndControlCharacters) {
    EXPECT_EQ(TrimControls(QStringLiteral(" \t12 3\r\n\x01")), QStringLiteral("12 3"));
    EXPECT_EQ(TrimControls(QStringLiteral("\u3000x")), QStringLiteral("\u3000x"));
}
