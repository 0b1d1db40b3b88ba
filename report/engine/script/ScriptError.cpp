#include "report/engine/script/ScriptError.h"

namespace jx::script {

ScriptError::ScriptError(const QString& message, const QString& detail, int line, int column, bool inExpression)
    : Exception(message), detail_(detail), line_(line), column_(column), inExpression_(inExpression) {}

ScriptError ScriptError::at(const Source& source, int offset, const QString& detail) {
    offset = std::clamp(offset, 0, int(source.text.size()));
    if (source.kind != Source::Script) {
        const int position = offset + 1;
        const QString pattern = source.kind == Source::Expression
                                    ? QStringLiteral("Error in expression \"%1\" at position %2: %3")
                                    : QStringLiteral("Error in declaration \"%1\" at position %2: %3");
        return ScriptError(pattern
                               .arg(source.text)
                               .arg(position)
                               .arg(detail),
                           detail, 1, position, true);
    }
    int line = 1;
    int lineStart = 0;
    for (int i = 0; i < offset; ++i) {
        if (source.text[i] == u'\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    const int column = offset - lineStart + 1;
    return ScriptError(QStringLiteral("Script error at %1:%2: %3").arg(line).arg(column).arg(detail), detail, line,
                       column, false);
}

} // namespace jx::script
