#include "report/engine/script/TextTemplate.h"

#include "report/engine/script/ScriptEngine.h"

namespace jx::script {

ExpressionDelimiters ExpressionDelimiters::parse(const QString& text) {
    const qsizetype comma = text.indexOf(u',');
    ExpressionDelimiters d;
    if (comma > 0 && comma + 1 < text.size()) {
        d.open = text.left(comma);
        d.close = text.mid(comma + 1);
    }
    return d;
}

qsizetype findClosingDelimiter(const QString& text, qsizetype start, const ExpressionDelimiters& d) {
    int depth = 0;
    bool inSingle = false;
    bool inDouble = false;
    qsizetype k = start;
    while (k < text.size()) {
        if (!inSingle && !inDouble) {
            if (depth > 0 && QStringView(text).mid(k).startsWith(d.close)) {
                if (--depth == 0) return k;
                k += d.close.size();
                continue;
            }
            if (QStringView(text).mid(k).startsWith(d.open)) {
                ++depth;
                k += d.open.size();
                continue;
            }
        }
        const QChar c = text[k];
        if (c == u'\'' && !inDouble) inSingle = !inSingle;
        else if (c == u'"' && !inSingle) inDouble = !inDouble;
        ++k;
    }
    return -1;
}

TextTemplate TextTemplate::split(const QString& text, const QString& delimiters) {
    const ExpressionDelimiters d = ExpressionDelimiters::parse(delimiters);
    TextTemplate t;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(d.open, i);
        if (open < 0) break;
        const qsizetype close = findClosingDelimiter(text, open, d);
        if (close < 0) break;
        const QString inner = text.mid(open + d.open.size(), close - open - d.open.size());
        literal += QStringView(text).mid(i, open - i);
        if (inner.trimmed().isEmpty()) {
            literal += QStringView(text).mid(open, close + d.close.size() - open);
        } else {
            t.parts_.push_back({literal, inner, nullptr});
            literal.clear();
        }
        i = close + d.close.size();
    }
    literal += QStringView(text).mid(i);
    t.parts_.push_back({literal, QString(), nullptr});
    return t;
}

TextTemplate TextTemplate::compile(ScriptEngine& engine, const QString& text, const QString& delimiters) {
    TextTemplate t = split(text, delimiters);
    for (Part& p : t.parts_)
        if (!p.expressionText.isEmpty()) p.expression = engine.compileExpression(p.expressionText);
    return t;
}

bool TextTemplate::hasExpressions() const { return parts_.size() > 1; }

QString TextTemplate::expand(ScriptEngine& engine, const Formatter& format) const {
    QString out;
    for (const Part& p : parts_) {
        out += p.literal;
        if (p.expressionText.isEmpty()) continue;
        const std::shared_ptr<const Expression> compiled =
            p.expression ? p.expression : engine.compileExpression(p.expressionText);
        const Value v = engine.evaluate(*compiled);
        try {
            out += format ? format(v, *compiled) : v.toString();
        } catch (const ScriptError&) {
            throw;
        } catch (const Exception& e) {
            throw ScriptError::at(compiled->source(), 0, e.message());
        }
    }
    return out;
}

} // namespace jx::script
