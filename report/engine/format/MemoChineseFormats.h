#pragma once
// The numeric display codes "cn" (money text) and "ccn" (digit text) of memo
// views, as the memo view's FormatData and GetData apply them.
//
// What the memo view passes:
//
// FormatData, numeric kind (fkNumeric), for every value it formats - memos
// bound to data fields, expressions inside memo text, cross-table cells and
// headers: the value as it is (a null QVariant gives ""), the FormatStr of the
// format in use, and that format's DecimalSeparator and ThousandSeparator:
//     text = jx::format::FormatNumericWithChineseCodes(value, fmt.FormatStr,
//                fmt.DecimalSeparator, fmt.ThousandSeparator);
// The result is the complete text of the numeric kind, the engine's own
// formatting of other format strings included; it never throws.
//
// GetData, memo not bound to a data field, AllowExpressions on:
//     if (jx::format::MemoTextHoldsExpressions(text, memo.ExpressionDelimiters))
//         ... the expression branch (its values go through FormatData) ...
//     else if (memo.DisplayFormat.Kind == fkNumeric)
//         text = jx::format::ConvertPlainMemoText(text, memo.DisplayFormat.FormatStr);
// With AllowExpressions off neither branch runs. The rest of GetData follows
// as usual.
#include "report/engine/format/NumberFormatSettings.h"

#include <QString>
#include <QVariant>

namespace jx::format {

// The numeric kind of FormatData. The value is read as a floating-point
// number first (numbers as they are, texts by TextToFloat with `defaults`);
// one that cannot be read gives its plain text. Then the format string is
// searched, case-sensitively and anywhere in it: "ccn" gives the digit text,
// else "cn" the money text (the rest of the string plays no part, so
// "#,##0.00cn" is money text). Any other string is the engine's formatting:
// with a "%" FormatWithNumber, else FormatFloat, both written with
// `defaults`; a failure there also gives the plain text. Every formatted
// result then has the default separators replaced by the format's own (an
// empty one leaves that separator as it is); Chinese text holds none.
QString FormatNumericWithChineseCodes(const QVariant& value, const QString& formatStr,
                                      const QString& decimalSeparator, const QString& thousandSeparator,
                                      const NumberFormatSettings& defaults = DefaultNumberFormatSettings());

// Whether memo text holds an expression: the opening delimiter (the part of
// ExpressionDelimiters before its ",", "[" for "[,]") occurs in it.
bool MemoTextHoldsExpressions(const QString& text, const QString& expressionDelimiters);

// The plain text of a memo under a numeric display format. When formatStr is
// exactly "cn" or "ccn" (ASCII case ignored) and the text, without blanks and
// control characters at either end, is a number by TextToFloat with
// `defaults` (no thousands separators), the money or digit text of it;
// otherwise the text unchanged.
QString ConvertPlainMemoText(const QString& text, const QString& formatStr,
                             const NumberFormatSettings& defaults = DefaultNumberFormatSettings());

// The engine's plain text of a value, used when formatting fails.
QString PlainTextOf(const QVariant& value, const NumberFormatSettings& defaults);

} // namespace jx::format
