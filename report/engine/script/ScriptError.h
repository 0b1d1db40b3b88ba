#pragma once
// A script or expression failure with its place: line and column in a script,
// the character position in an expression (both counted from 1).
#include "platform/core/Exception.h"

#include <QString>
#include <memory>

namespace jx::script {

// The text a compiled program or expression came from.
struct Source {
    enum Kind : quint8 { Script, Expression, Declaration };
    QString text;
    Kind kind = Script; // in expressions and declarations places are character positions
};

class ScriptError : public Exception {
public:
    // offset: 0-based index into the source text.
    static ScriptError at(const Source& source, int offset, const QString& detail);

    int line() const noexcept { return line_; }
    int column() const noexcept { return column_; }
    // Character position in an expression or declaration (the column of its single line).
    int position() const noexcept { return column_; }
    // The place is a character position, not a line and column of a script.
    bool inExpression() const noexcept { return inExpression_; }
    // The message without the place.
    const QString& detail() const noexcept { return detail_; }

private:
    ScriptError(const QString& message, const QString& detail, int line, int column, bool inExpression);

    QString detail_;
    int line_;
    int column_;
    bool inExpression_;
};

} // namespace jx::script
