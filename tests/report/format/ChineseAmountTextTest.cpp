// Money text and digit text of amounts in Chinese capital numerals.
#include "report/engine/format/ChineseAmountText.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>
#include <vector>

using jx::format::ChineseAmountText;

namespace {

struct AmountCase {
    double value;
    const char* text; // UTF-8
};

const char* const kTooLarge = "数字太大(大于十亿)";

void expectMoney(const std::vector<AmountCase>& cases) {
    for (const AmountCase& c : cases)
        EXPECT_EQ(ChineseAmountText(c.value, true), QString::fromUtf8(c.text)) << "value " << c.value;
}

void expectDigits(const std::vector<AmountCase>& cases) {
    for (const AmountCase& c : cases)
        EXPECT_EQ(ChineseAmountText(c.value, false), QString::fromUtf8(c.text)) << "value " << c.value;
}

} // namespace

TEST(ChineseMoneyText, ReferenceAmounts) {
    expectMoney({
        {0, ""},
        {0.05, "伍分"},
        {0.5, "伍角"},
        {0.125, "壹角叁分"},
        {1, "壹元整"},
        {10, "壹拾元整"},
        {20.05, "贰拾元零伍分"},
        {100.1, "壹佰元壹角"},
        {100.01, "壹佰元零壹分"},
        {1010, "壹仟零壹拾元整"},
        {10000, "壹万元整"},
        {1000001, "壹佰万零壹元整"},
        {100000001, "壹亿零壹元整"},
        {110000000, "壹亿壹仟万元整"},
        {1234.5, "壹仟贰佰叁拾肆元伍角"},
        {-1234.5, "负壹仟贰佰叁拾肆元伍角"},
        {999999999.99, "玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {1000000000, kTooLarge},
    });
}

TEST(ChineseMoneyText, EveryPlaceHasItsUnit) {
    expectMoney({
        {1, "壹元整"},
        {10, "壹拾元整"},
        {100, "壹佰元整"},
        {1000, "壹仟元整"},
        {10000, "壹万元整"},
        {100000, "壹拾万元整"},
        {1000000, "壹佰万元整"},
        {10000000, "壹仟万元整"},
        {100000000, "壹亿元整"},
        {987654321, "玖亿捌仟柒佰陆拾伍万肆仟叁佰贰拾壹元整"},
        {123456789.12, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
    });
}

TEST(ChineseMoneyText, ZerosInsideTheNumberReadAsOneZero) {
    expectMoney({
        {1001, "壹仟零壹元整"},
        {10001, "壹万零壹元整"},
        {100010, "壹拾万零壹拾元整"},
        {200000, "贰拾万元整"},
        {101000000, "壹亿零壹佰万元整"},
        {100010000, "壹亿零壹万元整"},
        {1000000.05, "壹佰万元零伍分"},
        {10.01, "壹拾元零壹分"},
        {10.1, "壹拾元壹角"},
        {50000.5, "伍万元伍角"},
        {1000.5, "壹仟元伍角"},
    });
}

TEST(ChineseMoneyText, ExactEndingOnlyWithoutDecimals) {
    expectMoney({
        {7, "柒元整"},
        {7.1, "柒元壹角"},
        {7.01, "柒元零壹分"},
        {7.11, "柒元壹角壹分"},
        {0.1, "壹角"},
        {0.01, "壹分"},
        {0.11, "壹角壹分"},
    });
}

TEST(ChineseMoneyText, RoundsHalfAwayFromZeroOnTheWrittenValue) {
    expectMoney({
        {0.125, "壹角叁分"},
        {1.005, "壹元零壹分"},
        {2.675, "贰元陆角捌分"},
        {0.994, "玖角玖分"},
        {0.995, "壹元整"},
        {9.995, "壹拾元整"},
        {99999.995, "壹拾万元整"},
        {0.004, ""},
        {999999999.985, "玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
    });
}

TEST(ChineseMoneyText, NegativeAmountsAreTheSignAndTheMagnitude) {
    expectMoney({
        {-1, "负壹元整"},
        {-10000, "负壹万元整"},
        {-0.5, "负伍角"},
        {-0.05, "负伍分"},
        {-0.995, "负壹元整"},
        {-0.004, ""},
        {-999999999.99, "负玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
    });
}

TEST(ChineseMoneyText, LimitIsTestedBeforeRoundingOnBothSides) {
    const double inf = std::numeric_limits<double>::infinity();
    expectMoney({
        {999999999.991, kTooLarge},
        {999999999.994, kTooLarge},
        {1000000000, kTooLarge},
        {1e300, kTooLarge},
        {inf, kTooLarge},
        {-999999999.991, kTooLarge},
        {-1000000000, kTooLarge},
        {-1e12, kTooLarge},
        {-inf, kTooLarge},
        {std::numeric_limits<double>::quiet_NaN(), kTooLarge},
    });
}

TEST(ChineseDigitText, EachDigitOfTheTwoDecimalText) {
    expectDigits({
        {1234.5, "壹贰叁肆伍零"},
        {-12.3, "壹贰叁零"},
        {0, "零零零"},
        {-0.001, "零零零"},
        {0.125, "零壹叁"},
        {0.005, "零零壹"},
        {9.999, "壹零零零"},
        {1.005, "壹零壹"},
        {67890, "陆柒捌玖零零零"},
    });
}

TEST(ChineseDigitText, HasNoLimit) {
    expectDigits({
        {1000000000, "壹零零零零零零零零零零零"},
        {12345678901.23, "壹贰叁肆伍陆柒捌玖零壹贰叁"},
        {-999999999.991, "玖玖玖玖玖玖玖玖玖玖玖"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {std::numeric_limits<double>::infinity(), ""},
    });
}

TEST(ChineseAmountText, SafeOnSeveralThreadsAtOnce) {
    auto run = [] {
        QString last;
        for (int i = 0; i < 2000; ++i) last = ChineseAmountText(1234.5 + i, true) + ChineseAmountText(i, false);
        return last;
    };
    std::vector<std::future<QString>> runs;
    for (int t = 0; t < 4; ++t) runs.push_back(std::async(std::launch::async, run));
    const QString expected = QStringLiteral("叁仟贰佰叁拾叁元伍角") + QStringLiteral("壹玖玖玖零零");
    for (auto& r : runs) EXPECT_EQ(r.get(), expected);
}
