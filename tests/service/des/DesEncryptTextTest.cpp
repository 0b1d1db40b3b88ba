// The text cipher: key and text to bytes, padding, output characters, and
// the trailing NUL refusal.
#include "service/des/Des.h"

#include "platform/core/Exception.h"
#include "service/des/DesCheck.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <future>
#include <vector>

using jx::service::DesEncryptText;

namespace {

// Bytes as a text of characters U+0000..U+00FF.
QString bytesText(const char* hexBytes) {
    QString text;
    for (char byte : QByteArray::fromHex(hexBytes)) text.append(QChar(char16_t(static_cast<std::uint8_t>(byte))));
    return text;
}

std::string hexOf(const QString& text) {
    QByteArray bytes;
    for (QChar c : text) {
        EXPECT_LE(c.unicode(), 0xFF);
        bytes.append(static_cast<char>(c.unicode()));
    }
    return bytes.toHex().toUpper().toStdString();
}

} // namespace

// "Now is the time for all " under 0123456789ABCDEF, three blocks (FIPS 81).
TEST(DesEncryptText, BlocksInOrderWithEachByteAsOneCharacter) {
    EXPECT_EQ(hexOf(DesEncryptText(QStringLiteral("Now is the time for all "), bytesText("0123456789ABCDEF"))),
              "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53");
}

// The tray window's check: 18 characters padded with 6 NULs; key "jxprint1".
TEST(DesEncryptText, SampleTextIsPaddedWithNuls) {
    const QString result = DesEncryptText(QStringLiteral("select 1 from dual"), QStringLiteral("jxprint1"));
    EXPECT_EQ(hexOf(result), "C4466F94DD392EB8741E43311B9D0AF55A35FACD19FFA750");
    EXPECT_EQ(result, DesEncryptText(QStringLiteral("select 1 from dual") + QString(5, QChar(0)) + QChar(u'x'),
                                      QStringLiteral("jxprint1"))
                          .left(16) + result.mid(16));
    const auto check = jx::service::RunDesCheck(QStringLiteral("jxprint1"));
    EXPECT_EQ(check.cipherText, result);
    EXPECT_EQ(check.base64, QStringLiteral("w4RGb8KUw505LsK4dB5DMRvCnQrDtVo1w7rDjRnDv8KnUA=="));
}

TEST(DesEncryptText, ResultIsAsLongAsThePaddedText) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 8}, {7, 8}, {8, 8}, {9, 16}, {16, 16}, {18, 24}, {100, 104}};
    for (const auto& [length, expected] : cases)
        EXPECT_EQ(DesEncryptText(QString(length, QChar(u'a')), QStringLiteral("k")).size(), expected) << length;
    EXPECT_EQ(DesEncryptText(QString(), QString()), QString());
    EXPECT_EQ(DesEncryptText(QString(), QString(20, QChar(u'k'))), QString());
}

TEST(DesEncryptText, KeyIsItsFirstEightCharactersPaddedWithNuls) {
    const QString text = QStringLiteral("abc");
    // An empty key is eight zero bytes: "abc" and five NULs under key 0.
    EXPECT_EQ(hexOf(DesEncryptText(text, QString())), "7E85D5EF386832C3");
    EXPECT_EQ(DesEncryptText(text, QString()), DesEncryptText(text, QString(8, QChar(u'\0'))));
    EXPECT_EQ(DesEncryptText(text, QStringLiteral("key")), DesEncryptText(text, QStringLiteral("key") + QString(5, QChar(u'\0'))));
    EXPECT_EQ(DesEncryptText(text, QStringLiteral("jxprint1")), DesEncryptText(text, QStringLiteral("jxprint1 and more")));
    EXPECT_NE(DesEncryptText(text, QStringLiteral("jxprint1")), DesEncryptText(text, QStringLiteral("jxprint2")));
}

TEST(DesEncryptText, OnlyTheLowEightBitsOfEachCharacterCount) {
    // U+4E41 and U+0141 both end in 0x41, "A".
    EXPECT_EQ(DesEncryptText(QStringLiteral("\u4E41bc"), QStringLiteral("key")),
              DesEncryptText(QStringLiteral("\u0141bc"), QStringLiteral("key")));
    EXPECT_EQ(DesEncryptText(QStringLiteral("\u4E41bc"), QStringLiteral("jxprint1")),
              DesEncryptText(QStringLiteral("Abc"), QStringLiteral("jxprint1")));
    EXPECT_EQ(DesEncryptText(QStringLiteral("Abc"), QStringLiteral("\u016Axprint1")),
              DesEncryptText(QStringLiteral("Abc"), QStringLiteral("jxprint1")));
}

TEST(DesEncryptText, ResultMayHoldNulsAndHighCharacters) {
    // Published: key 0E329232EA6D0D73 turns 8787878787878787 into zeros.
    EXPECT_EQ(DesEncryptText(bytesText("8787878787878787"), bytesText("0E329232EA6D0D73")), QString(8, QChar(u'\0')));
    const QString fips = DesEncryptText(QStringLiteral("Now is t"), bytesText("0123456789ABCDEF"));
    EXPECT_EQ(fips.at(1).unicode(), 0xA4);
}

TEST(DesEncryptText, NulBeforeTheEndIsEncipheredNormally) {
    const QString text = QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd");
    const QString result = DesEncryptText(text, QStringLiteral("jxprint1"));
    EXPECT_EQ(result.size(), 8);
    // The same bytes as the padded form that has no trailing NUL issue.
    EXPECT_EQ(result, DesEncryptText(text + QString(2, QChar(u'\0')) + QStringLiteral("\u0100"), QStringLiteral("jxprint1")));
}

TEST(DesEncryptText, TrailingNulIsRefusedBeforeAnythingElse) {
    for (const QString& text : {QString(1, QChar(u'\0')), QStringLiteral("abc") + QChar(u'\0'),
                                QStringLiteral("12345678") + QChar(u'\0')}) {
        try {
            DesEncryptText(text, QStringLiteral("jxprint1"));
            ADD_FAILURE() << "accepted a trailing NUL";
        } catch (const jx::Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Error: the last char is NULL char."));
        }
    }
    // A character whose low byte is 0 but is not NUL is text like any other.
    EXPECT_EQ(DesEncryptText(QStringLiteral("abc\u0100"), QString()), DesEncryptText(QStringLiteral("abc"), QString()));
}

// Each call derives its own round keys, so calls may overlap.
TEST(DesEncryptText, CallsAtTheSameTimeDoNotDisturbEachOther) {
    std::vector<QString> keys;
    for (int i = 0; i < 8; ++i) keys.push_back(QStringLiteral("key%1").arg(i));
    const QString text = QString(4096, QChar(u'q'));
    std::vector<QString> expected;
    for (const QString& key : keys) expected.push_back(DesEncryptText(text, key));

    std::vector<std::future<bool>> runs;
    for (int i = 0; i < 8; ++i)
        runs.push_back(std::async(std::launch::async, [&, i] {
            bool same = true;
            for (int round = 0; round < 20; ++round) same = same && DesEncryptText(text, keys[i]) == expected[i];
            return same;
        }));
    for (auto& run : runs) EXPECT_TRUE(run.get());
}
