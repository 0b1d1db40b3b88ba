#pragma once
// FormatMaskText(mask, value): a value laid into an edit mask such as
// "000-0000;0;_" or "!(999) 000-0000;1;_". Mask characters: 0 9 # (digits),
// L l (letters), A a (letters or digits), C c (any character); > and <
// turn what follows to upper or lower case (<> back to as is); \ takes the
// next character literally; other characters are written as they are. The
// second part says whether the value already holds the literals (1, the
// default) or not (0); the third is the character written for places the
// value leaves empty (default '_').
#include <QString>

namespace jx::script {

// A stored edit mask's three parts: "text;literals;blank". The settings
// follow the last two unescaped ';'.
struct EditMaskParts {
    QString text;
    bool valueHoldsLiterals = true;
    QChar blank = u'_';
};
EditMaskParts splitEditMask(const QString& mask);

QString formatMaskText(const QString& mask, const QString& value);

} // namespace jx::script
