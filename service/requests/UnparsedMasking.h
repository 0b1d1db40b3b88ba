#pragma once
// Masking of request texts that are not JSON (a JavaScript object literal, a
// cut-off or broken text): read as loosely as such texts are written.
#include <QString>

namespace jx::service {

// "***" in place of every value, quoted or not, whose key is `value`, or
// holds the word cookie, token, password, session or authorization (any
// case); of every value inside a `headers` or `parameters` member but those
// of a `name` key; and of the query values of a `servicepath` URL. Quotes
// are kept (a cut-off quoted value gets its closing quote); empty values stay.
QString MaskUnparsedText(const QString& text);

// The URL with every query value ("a=1&b=2" after the "?") masked.
QString MaskQueryValues(const QString& url);

// True when the key names a secret: see MaskUnparsedText.
bool IsSecretKey(QStringView key);

} // namespace jx::service
