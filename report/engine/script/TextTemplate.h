#pragma once
// Text with embedded expressions between delimiters, as memo texts hold them:
// "Total: [<Orders."Qty"> * 2] pcs". Delimiters are given as "open,close"
// ("[,]" by default). Nested delimiters belong to the outer expression, and
// delimiters inside '...' or "..." do not count. An opening delimiter without
// its closing one, and an empty pair, stay in the text as they are.
#include "report/engine/script/Expression.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace jx::script {

class ScriptEngine;

struct ExpressionDelimiters {
    QString open = QStringLiteral("[");
    QString close = QStringLiteral("]");
    // "[,]", "<%,%>"; a text without both parts gives the default.
    static ExpressionDelimiters parse(const QString& text);
};

// Index of the delimiter that closes the expression whose opening delimiter
// stands at `start`, or -1.
qsizetype findClosingDelimiter(const QString& text, qsizetype start, const ExpressionDelimiters& delimiters);

class TextTemplate {
public:
    struct Part {
        QString literal;                               // text before the expression
        QString expressionText;                        // empty after the last expression
        std::shared_ptr<const Expression> expression; // compiled by compile()
    };

    // Splits only; nothing is compiled.
    static TextTemplate split(const QString& text, const QString& delimiters = QStringLiteral("[,]"));
    // Splits and compiles every expression (fresh ones: aggregates belong to this text).
    static TextTemplate compile(ScriptEngine& engine, const QString& text,
                                const QString& delimiters = QStringLiteral("[,]"));

    bool hasExpressions() const;
    const std::vector<Part>& parts() const { return parts_; }

    using Formatter = std::function<QString(const Value& value, const Expression& expression)>;
    // The text with each expression replaced by its value (Value::toString by default).
    QString expand(ScriptEngine& engine, const Formatter& format = {}) const;

private:
    std::vector<Part> parts_;
};

} // namespace jx::script
