#include "report/sql/BracketExpressions.h"

namespace jx::sql {

BracketExpression scanBracketExpression(const QString& text, qsizetype open) {
    BracketExpression found;
    const qsizetype last = text.size() - 1;
    int depth = 0;
    bool outsideSingle = true;
    bool outsideDouble = true;
    qsizetype k = open;
    for (; k <= last; ++k) {
        const QChar c = text.at(k);
        if (outsideSingle && outsideDouble) {
            if (c == u'[') ++depth;
            else if (c == u']') --depth;
        }
        if (outsideSingle && c == u'"') outsideDouble = !outsideDouble;
        if (outsideDouble && c == u'\'') outsideSingle = !outsideSingle;
        if (depth == 0 || k == last) break;
    }
    found.close = k;
    found.matched = depth == 0 && k > open;
    if (found.matched) found.text = text.mid(open + 1, k - open - 1);
    return found;
}

QString replaceBracketExpressions(const QString& text, const std::function<QString(const QString&)>& evaluate) {
    if (!text.contains(u'[')) return text;
    QString result = text;
    qsizetype i = 0;
    for (;;) {
        while (i < result.size() - 1 && result.at(i) != u'[') ++i;
        const BracketExpression expression = scanBracketExpression(result, i);
        // The last character, or a "[" that is never closed: the rest stays
        // as it stands rather than being taken for one runaway expression.
        if (!expression.matched) break;
        const QString value = evaluate(expression.text);
        result.replace(i, expression.close - i + 1, value);
        i += value.size();
    }
    return result;
}

} // namespace jx::sql
