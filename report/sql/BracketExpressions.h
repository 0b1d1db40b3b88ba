#pragma once
// Bracketed expressions in server SQL: "select * from t where id = [<ds."id">]".
// Brackets inside quoted strings of an expression do not count, and nested
// brackets belong to the outer expression.
#include <QString>
#include <functional>

namespace jx::sql {

struct BracketExpression {
    qsizetype close = 0;   // position of the closing bracket, or where the scan stopped
    bool matched = false;  // a closing bracket was found
    QString text;          // between the brackets, both excluded (matched only)
};

// Scans from the "[" at position open up to its closing bracket.
BracketExpression scanBracketExpression(const QString& text, qsizetype open);

// Replaces every bracketed expression, left to right, by its value. Inserted
// values are never scanned again; a "[" as the last character stays, and so
// does everything from a "[" that is never closed. Exceptions of evaluate
// go to the caller.
QString replaceBracketExpressions(const QString& text, const std::function<QString(const QString&)>& evaluate);

} // namespace jx::sql
