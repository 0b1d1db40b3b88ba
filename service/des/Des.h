#pragma once
// DES text cipher: a text enciphered in electronic codebook mode under a
// text key, the cipher bytes handed back as characters U+0000..U+00FF.
#include <QString>

namespace jx::service {

// Only the low 8 bits of each character take part, of the text and of the
// key. The key is cut or padded with NUL characters to 8, the text padded
// with NUL characters to a multiple of 8; the result is as long as the padded
// text. Throws jx::Exception "Error: the last char is NULL char." when the
// text ends with a NUL character, whose padding could not be told apart.
QString DesEncryptText(const QString& Text, const QString& Key);

} // namespace jx::service
