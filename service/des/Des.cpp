#include "service/des/Des.h"

#include "platform/core/Exception.h"
#include "service/des/DesBlockCipher.h"

namespace jx::service {

namespace {

std::uint8_t lowByte(QChar c) { return static_cast<std::uint8_t>(c.unicode() & 0xFFu); }

des::Block keyBlock(const QString& key) {
    des::Block block{};  // missing characters count as NUL
    for (int i = 0; i < 8 && i < key.size(); ++i) block[i] = lowByte(key[i]);
    return block;
}

} // namespace

QString DesEncryptText(const QString& Text, const QString& Key) {
    if (!Text.isEmpty() && Text.back().unicode() == 0)
        throw Exception(QStringLiteral("Error: the last char is NULL char."));

    const des::DesBlockCipher cipher(keyBlock(Key));
    const qsizetype padded = (Text.size() + 7) / 8 * 8;
    QString result;
    result.reserve(padded);
    for (qsizetype start = 0; start < padded; start += 8) {
        des::Block plain{};
        for (qsizetype i = 0; i < 8 && start + i < Text.size(); ++i) plain[i] = lowByte(Text[start + i]);
        for (std::uint8_t byte : cipher.encrypt(plain)) result.append(QChar(char16_t(byte)));
    }
    return result;
}

} // namespace jx::service
