// Number and date texts: FormatFloat pictures, FormatDateTime pictures,
// general float text, parsing, and the conversions between value kinds.
#include "tests/report/script/TestHost.h"

#include "report/engine/script/DateTimeSerial.h"
#include "report/engine/script/DateTimeText.h"
#include "report/engine/script/NumberText.h"

#include <gtest/gtest.h>
#include <cmath>

namespace jx::test {
namespace {

using namespace jx::script;

TEST(ScriptFormatFloatTest, PicturesGiveTheClassicResults) {
    struct Row {
        const char* format;
        const char* results[4]; // 1234, -1234, 0.5, 0
    };
    const Row rows[] = {
        {"", {"1234", "-1234", "0.5", "0"}},
        {"0", {"1234", "-1234", "1", "0"}},
        {"0.00", {"1234.00", "-1234.00", "0.50", "0.00"}},
        {"#.##", {"1234", "-1234", ".5", ""}},
        {"#,##0.00", {"1,234.00", "-1,234.00", "0.50", "0.00"}},
        {"#,##0.00;(#,##0.00)", {"1,234.00", "(1,234.00)", "0.50", "0.00"}},
        {"#,##0.00;;Zero", {"1,234.00", "-1,234.00", "0.50", "Zero"}},
        {"0.000E+00", {"1.234E+03", "-1.234E+03", "5.000E-01", "0.000E+00"}},
        {"#.###E-0", {"1.234E3", "-1.234E3", "5E-1", "0E0"}},
    };
    const double values[] = {1234, -1234, 0.5, 0};
    for (const Row& row : rows) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(row.format) + " with " + std::to_string(values[i]));
            EXPECT_EQ(formatFloat(QString::fromUtf8(row.format), values[i]), QString::fromUtf8(row.results[i]));
        }
    }
}

TEST(ScriptFormatFloatTest, RoundingLiteralsAndLargeNumbers) {
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"0.00", 0.125, "0.13"},         // half away from zero, from the decimal digits
        {"0.00", 1.005, "1.01"},
        {"0.00", -0.125, "-0.13"},
        {"0", -0.4, "0"},                // no sign on a zero result
        {"0.0", 9.96, "10.0"},
        {"#,##0", 999999.5, "1,000,000"},
        {"#,##0.00", 1234567890123.456, "1,234,567,890,123.46"},
        {"00000", 42, "00042"},
        {"0.00元", 12.5, "12.50元"},
        {"'¥'#,##0.00", 1234.5, "¥1,234.50"},
        {"\"合计:\"0", 7, "合计:7"},
        {"000-000", 123456, "123-456"},
        {"0.###", 2.5, "2.5"},
        {"0.###", 2, "2"},
        {"0%", 5, "5%"},
        {".00", 1234.5, "1234.50"},
        {"0.00", 1e20, "1E20"},                // beyond 18 digits: the general form
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.text));
    }
}

TEST(ScriptFloatTextTest, GeneralFormAndParsing) {
    EXPECT_EQ(floatToStr(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(floatToStr(123456789012345.0), QStringLiteral("123456789012345"));
    EXPECT_EQ(floatToStr(1e15), QStringLiteral("1E15"));
    EXPECT_EQ(floatToStr(0.0001), QStringLiteral("0.0001"));
    EXPECT_EQ(floatToStr(-1.5e-7), QStringLiteral("-1.5E-7"));
    EXPECT_EQ(floatToStr(-0.0), QStringLiteral("0"));
    EXPECT_EQ(floatToStr(NAN), QStringLiteral("NAN"));

    EXPECT_EQ(parseFloat(u" 1.5 "), 1.5);
    EXPECT_EQ(parseFloat(u".5"), 0.5);
    EXPECT_EQ(parseFloat(u"5."), 5.0);
    EXPECT_EQ(parseFloat(u"-2E3"), -2000.0);
    for (const char16_t* bad : {u"", u"1,5", u"1.2.3", u"abc", u"inf", u"nan", u"1e", u"0x10", u"1 2"})
        EXPECT_FALSE(parseFloat(bad).has_value()) << QString::fromUtf16(bad).toStdString();

    EXPECT_EQ(parseInteger(u"-42"), -42);
    EXPECT_EQ(parseInteger(u"$7fffffffffffffff"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(parseInteger(u"-9223372036854775808"), std::numeric_limits<qint64>::min());
    for (const char16_t* bad : {u"", u"1.0", u"9223372036854775808", u"$", u"12a", u"--1"})
        EXPECT_FALSE(parseInteger(bad).has_value()) << QString::fromUtf16(bad).toStdString();
}

TEST(ScriptFormatDateTimeTest, Pictures) {
    const double serial = encodeDateTime(QDate(2024, 3, 9), QTime(14, 5, 7, 42));
    const double morning = encodeDateTime(QDate(2024, 12, 25), QTime(0, 30));
    const struct {
        const char* format;
        double serial;
        const char* text;
    } cases[] = {
        {"yyyy-mm-dd", serial, "2024-03-09"},
        {"yy/m/d", serial, "24/3/9"},
        {"hh:nn:ss.zzz", serial, "14:05:07.042"},
        {"h:mm", serial, "14:05"},             // m after h is minutes
        {"hh 'h' mm 'm'", serial, "14 h 05 m"},
        {"mmm mmmm", serial, "三月 三月"},
        {"ddd dddd", serial, "周六 星期六"},
        {"ddddd", serial, "2024/3/9"},
        {"dddddd", serial, "2024年3月9日"},
        {"c", serial, "2024/3/9 14:05:07"},
        {"c", morning - 0.5 / 24, "2024/12/25"},
        {"t", serial, "14:05"},
        {"tt", serial, "14:05:07"},
        {"h:nn am/pm", serial, "2:05 pm"},
        {"h:nn AM/PM", morning, "12:30 AM"},
        {"h:nn a/p", serial, "2:05 p"},
        {"ampm h:nn", morning, "上午 12:30"},
        {"yyyy年mm月dd日", serial, "2024年03月09日"},
        {"\"Day\" d", serial, "Day 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatDateTime(QString::fromUtf8(c.format), c.serial), QString::fromUtf8(c.text));
    }
}

TEST(ScriptFormatDateTimeTest, DefaultTextsAndParsing) {
    EXPECT_EQ(dateTimeToStr(encodeDateTime(QDate(2024, 3, 9), QTime(0, 0))), QStringLiteral("2024/3/9"));
    EXPECT_EQ(dateTimeToStr(0.75), QStringLiteral("18:00:00"));
    EXPECT_EQ(dateTimeToStr(encodeDateTime(QDate(2024, 3, 9), QTime(8, 1, 2))), QStringLiteral("2024/3/9 8:01:02"));
    EXPECT_EQ(parseDateTime(u"2024-03-09"), encodeDateTime(QDate(2024, 3, 9), QTime(0, 0)));
    EXPECT_EQ(parseDateTime(u"2024/3/9 8:01:02"), encodeDateTime(QDate(2024, 3, 9), QTime(8, 1, 2)));
    EXPECT_EQ(parseDateTime(u"2024-03-09T08:01"), encodeDateTime(QDate(2024, 3, 9), QTime(8, 1)));
    EXPECT_EQ(parseDateTime(u"18:00"), 0.75);
    for (const char16_t* bad : {u"", u"2024-02-30", u"25:00", u"2024-1", u"yesterday"})
        EXPECT_FALSE(parseDateTime(bad).has_value()) << QString::fromUtf16(bad).toStdString();
}

TEST(ScriptValueTest, ConversionsBetweenKinds) {
    EXPECT_EQ(Value(true).toString(), QStringLiteral("True"));
    EXPECT_EQ(Value(qint64(-5)).toString(), QStringLiteral("-5"));
    EXPECT_EQ(Value(2.5).toString(), QStringLiteral("2.5"));
    EXPECT_EQ(Value().toString(), QString());
    EXPECT_EQ(Value::dateTime(45360.5).toString(), QStringLiteral("2024/3/9 12:00:00"));
    EXPECT_EQ(Value(2.5).toInt(), 2);
    EXPECT_EQ(Value(-3.5).toInt(), -4);
    EXPECT_EQ(Value("12").toInt(), 12);
    EXPECT_EQ(Value("12.7").toInt(), 13);
    EXPECT_EQ(Value(true).toInt(), 1);
    EXPECT_EQ(Value("1e3").toDouble(), 1000.0);
    EXPECT_TRUE(Value("TRUE").toBool());
    EXPECT_FALSE(Value("0").toBool());
    EXPECT_FALSE(Value().toBool());
    EXPECT_EQ(Value("2024-03-09").toDateTime(), 45360.0);

    const struct {
        Value value;
        std::function<void(const Value&)> convert;
        const char* message;
    } failures[] = {
        {Value(), [](const Value& v) { v.toInt(); }, "Could not convert Null to Integer"},
        {Value("abc"), [](const Value& v) { v.toDouble(); }, "Could not convert 'abc' to Double"},
        {Value("maybe"), [](const Value& v) { v.toBool(); }, "Could not convert 'maybe' to Boolean"},
        {Value(1e300), [](const Value& v) { v.toInt(); }, "Could not convert 1E300 to Integer"},
        {Value(qint64(1)), [](const Value& v) { v.toObject(); }, "Could not convert 1 to an object"},
    };
    for (const auto& f : failures) {
        try {
            f.convert(f.value);
            ADD_FAILURE() << "no failure for " << f.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(f.message));
        }
    }
}

TEST(ScriptValueTest, QtValuesComeAndGo) {
    EXPECT_EQ(Value::fromVariant(QVariant(42)), Value(42));
    EXPECT_EQ(Value::fromVariant(QVariant(QStringLiteral("x"))), Value("x"));
    EXPECT_EQ(Value::fromVariant(QVariant(QDate(2024, 3, 9))), Value::dateTime(45360.0));
    EXPECT_EQ(Value::fromVariant(QVariant()), Value());
    EXPECT_EQ(Value::dateTime(45360.5).toVariant().toDateTime(), QDateTime(QDate(2024, 3, 9), QTime(12, 0)));
    QObject object;
    EXPECT_EQ(Value::fromVariant(QVariant::fromValue(&object)).asObject(), &object);
}

} // namespace
} // namespace jx::test
