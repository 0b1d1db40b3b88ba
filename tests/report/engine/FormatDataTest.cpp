// FormatData: the text of a value under a memo's display format.
#include "report/engine/TfrxMemoView.h"
#include "tests/report/engine/EngineTestSupport.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

struct FormatCase {
    frx::TfrxFormatKind kind;
    const char* formatStr;
    QVariant value;
    const char* expected;
};

TEST(FormatData, ValuesUnderEachKindOfFormat) {
    const FormatCase cases[] = {
        {frx::fkNumeric, "cn", 1234.5, "壹仟贰佰叁拾肆元伍角"},
        {frx::fkNumeric, "ccn", 1234.5, "壹贰叁肆伍零"},
        {frx::fkNumeric, "#,##0.00cn", 10000, "壹万元整"},
        {frx::fkNumeric, "#,##0.00", 1234567.891, "1,234,567.89"},
        {frx::fkNumeric, "0.0", QStringLiteral("2.25"), "2.3"},
        {frx::fkNumeric, "0.00", QStringLiteral("abc"), "abc"},
        {frx::fkNumeric, "cn", QVariant(), ""},
        {frx::fkDateTime, "yyyy-mm-dd hh:nn", QDateTime(QDate(2024, 3, 9), QTime(14, 5)), "2024-03-09 14:05"},
        {frx::fkDateTime, "yyyy年m月d日", QStringLiteral("2024-01-05"), "2024年1月5日"},
        {frx::fkDateTime, "yyyy", QStringLiteral("not a date"), "not a date"},
        {frx::fkBoolean, "否,是", true, "是"},
        {frx::fkBoolean, "否,是", 0, "否"},
        {frx::fkBoolean, "no comma", true, "True"},
        {frx::fkText, "", 12.5, "12.5"},
        {frx::fkText, "", QStringLiteral("文本"), "文本"},
    };
    for (const FormatCase& c : cases) {
        TfrxMemoView memo;
        memo.DisplayFormat.Kind = c.kind;
        memo.DisplayFormat.FormatStr = QString::fromUtf8(c.formatStr);
        EXPECT_EQ(memo.FormatData(c.value), QString::fromUtf8(c.expected)) << c.formatStr << " " << c.value.toString().toStdString();
    }
}

TEST(FormatData, AGivenFormatWinsOverTheMemosOwnAndZerosCanHide) {
    TfrxMemoView memo;
    TfrxFormat money;
    money.Kind = frx::fkNumeric;
    money.FormatStr = QStringLiteral("cn");
    EXPECT_EQ(memo.FormatData(20.05, &money), QStringLiteral("贰拾元零伍分"));
    EXPECT_EQ(memo.FormatData(20.05), QStringLiteral("20.05"));

    money.FormatStr = QStringLiteral("#,##0.00");
    money.DecimalSeparator = QStringLiteral(",");
    money.ThousandSeparator = QStringLiteral(" ");
    EXPECT_EQ(memo.FormatData(1234.5, &money), QStringLiteral("1 234,50"));

    EXPECT_EQ(memo.FormatData(0), QStringLiteral("0"));
    memo.HideZeros = true;
    EXPECT_EQ(memo.FormatData(0), QString());
    EXPECT_EQ(memo.FormatData(0.0, &money), QString());
    EXPECT_EQ(memo.FormatData(QStringLiteral("0")), QStringLiteral("0"));  // a text is no number here
}

} // namespace
} // namespace jx::test
