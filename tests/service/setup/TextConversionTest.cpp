#include "service/setup/TextConversion.h"

#include "platform/core/Exception.h"

#include <gtest/gtest.h>

using namespace jx::service;

TEST(TrimText, RemovesBlanksAndControlCharactersAtBothEnds) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("  http://a/  "), QStringLiteral("http://a/")},
        {QStringLiteral("\t\r\n\x01http://a/ b\x1f"), QStringLiteral("http://a/ b")},
        {QStringLiteral(" \t "), QString()},
        {QStringLiteral("\u3000x\u3000"), QStringLiteral("\u3000x\u3000")},  // the ideographic space is text
        {QString(), QString()},
    };
    for (const auto& [text, trimmed] : cases) EXPECT_EQ(TrimText(text), trimmed);
}

TEST(StrToInt, DecimalWithOptionalSignOnly) {
    const std::pair<const char*, std::int32_t> good[] = {
        {"0", 0}, {"11", 11}, {"007", 7}, {"+9", 9}, {"-12", -12}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}};
    for (const auto& [text, value] : good) EXPECT_EQ(StrToInt(QString::fromLatin1(text)), value) << text;
    for (const char* text : {"", "-", "+", " 1", "1 ", "1a", "0x10", "2147483648", "-2147483649", "99999999999999999999"}) {
        try {
            StrToInt(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const jx::Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
        }
    }
}
