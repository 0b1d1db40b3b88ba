#pragma once
// Edit masks as templates store them ("!99/99/0000;1;_"): the mask, then
// whether the value keeps the mask's literal characters (1, the default) or
// not (0), then the character shown in places not yet filled in (default
// '_'). Mask characters are those of the Windows masked edit: 0 (digit),
// 9 (digit or blank), # (digit, sign or blank), L l (letter), A a (letter or
// digit), C c (any character) -- upper case required, lower case optional --
// > < <> (case of what follows), \ (the next character literally), : and /
// (separators), _ (a blank literal) and ! (which only moves blanks and
// takes no place).
#include <QList>
#include <QString>

namespace jx::engine {

struct EditMask {
    // The same mask for QLineEdit::setInputMask; empty without a mask.
    QString inputMask;
    bool saveLiterals = true;
    QChar blank = QLatin1Char('_');
    // For each place of the shown text: whether it is a literal of the mask.
    QList<bool> literal;
};

EditMask ParseEditMask(const QString& mask);

// The value of the text a masked field shows: literals only with
// saveLiterals, places not filled in (the blank character) as spaces.
QString EditMaskValue(const EditMask& mask, const QString& shown);

} // namespace jx::engine
