// The bracket scanner of server SQL, with an evaluator that records what it
// was asked.
#include "report/sql/BracketExpressions.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    const char* result;
    QStringList evaluated;
};

void expectReplaced(const Case& c) {
    SCOPED_TRACE(c.text);
    QStringList evaluated;
    const QString result = jx::sql::replaceBracketExpressions(QString::fromUtf8(c.text), [&](const QString& e) {
        evaluated << e;
        if (e == QLatin1String("nested")) return QStringLiteral("[inner]");  // a value holding brackets
        if (e == QLatin1String("blank")) return QString();
        return QStringLiteral("{") + e + QStringLiteral("}");
    });
    EXPECT_EQ(result.toStdString(), c.result);
    EXPECT_EQ(evaluated, c.evaluated);
}

TEST(BracketExpressionsTest, ReplacesEveryExpressionLeftToRight) {
    const Case cases[] = {
        Case{"select 1", "select 1", {}}, Case{"", "", {}},
        Case{"where id = [x]", "where id = {x}", {"x"}},
        Case{"[a] and [b]", "{a} and {b}", {"a", "b"}},
        Case{"[a][b]c", "{a}{b}c", {"a", "b"}},
        // Nested brackets belong to the outer expression.
        Case{"[a[b]c] d", "{a[b]c} d", {"a[b]c"}},
        Case{"[a[b[c]]d]", "{a[b[c]]d}", {"a[b[c]]d"}},
        // Brackets in quoted strings of an expression do not count.
        Case{"[f(']')] x", "{f(']')} x", {"f(']')"}},
        Case{"[f(\"]\")] x", "{f(\"]\")} x", {"f(\"]\")"}},
        Case{"[\"it's ]\"]", "{\"it's ]\"}", {"\"it's ]\""}},
        Case{"['say \"]']", "{'say \"]'}", {"'say \"]'"}},
        // Quotes of the SQL itself do not hide a bracket.
        Case{"name = '[x]'", "name = '{x}'", {"x"}},
        // An inserted value is not scanned again.
        Case{"[nested] [y]", "[inner] {y}", {"nested", "y"}},
        Case{"a[blank]b", "ab", {"blank"}},
        Case{"[]", "{}", {""}},
        Case{"a]b[c]]", "a]b{c}]", {"c"}},
        // A "[" as the last character stays.
        Case{"[", "[", {}}, Case{"abc[", "abc[", {}}, Case{"[x] and [", "{x} and [", {"x"}},
        // A "[" never closed keeps the rest of the text as it stands.
        Case{"a [b", "a [b", {}}, Case{"[x] a [b c", "{x} a [b c", {"x"}},
        Case{"[a[b]", "[a[b]", {}}, Case{"[f(']') x", "[f(']') x", {}},
        Case{"[x] where s = '[' and t = [y]", "{x} where s = '[' and t = [y]", {"x"}},
    };
    for (const Case& c : cases) expectReplaced(c);
}

TEST(BracketScanTest, FindsTheClosingBracketOfTheOpeningOne) {
    const QString text = QStringLiteral("ab[c'x]'[d]e]f");
    const auto found = jx::sql::scanBracketExpression(text, 2);
    EXPECT_TRUE(found.matched);
    EXPECT_EQ(found.close, 12);
    EXPECT_EQ(found.text, QStringLiteral("c'x]'[d]e"));

    const auto open = jx::sql::scanBracketExpression(QStringLiteral("ab[cd"), 2);
    EXPECT_FALSE(open.matched);
    EXPECT_EQ(open.close, 4);
}

} // namespace
