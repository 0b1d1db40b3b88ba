// Memo texts with bracketed expressions.
#include "tests/report/script/TestHost.h"

#include "report/engine/script/NumberText.h"
#include "report/engine/script/ScriptError.h"
#include "report/engine/script/TextTemplate.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

using script::ExpressionDelimiters;
using script::ScriptEngine;
using script::ScriptError;
using script::TextTemplate;

class ScriptTextTemplateTest : public ::testing::Test {
protected:
    ScriptTextTemplateTest() {
        host.table(QStringLiteral("明细"), {QStringLiteral("品名"), QStringLiteral("金额"), QStringLiteral("Code]")},
                   {{QStringLiteral("纸张"), 1234.5, QStringLiteral("A]1")}});
        host.system = {{script::SystemVariable::PageNumber, qint64(1)}, {script::SystemVariable::TotalPages, qint64(3)}};
    }

    QString expand(const QString& text, const QString& delimiters = QStringLiteral("[,]")) {
        return TextTemplate::compile(engine, text, delimiters).expand(engine);
    }

    TestHost host;
    ScriptEngine engine{&host};
};

TEST_F(ScriptTextTemplateTest, ExpressionsAreReplacedByTheirValues) {
    const struct {
        const char* text;
        const char* delimiters;
        const char* result;
    } cases[] = {
        {"第[Page#]页 共[TotalPages#]页", "[,]", "第1页 共3页"},
        {"[明细.\"品名\"]：[<明细.\"金额\"> * 2]元", "[,]", "纸张：2469元"},
        {"no expressions", "[,]", "no expressions"},
        {"", "[,]", ""},
        {"[1][2]", "[,]", "12"},
        {"[IIF(1 > 0, '[yes]', 'no')]", "[,]", "[yes]"},      // brackets inside quotes do not count
        {"[<明细.\"Code]\">]", "[,]", "A]1"},                // nor inside a quoted field name
        {"a[b", "[,]", "a[b"},                                  // unclosed: kept as it is
        {"a[]b[ ]c", "[,]", "a[]b[ ]c"},                        // empty pairs: kept
        {"x]y", "[,]", "x]y"},
        {"<%1 + 1%> and [1 + 1]", "<%,%>", "2 and [1 + 1]"},
        {"{{'a' + 'b'}}", "{{,}}", "ab"},
        {"[1 + 1]", "", "2"},                                   // no usable delimiters: the default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expand(QString::fromUtf8(c.text), QString::fromUtf8(c.delimiters)), QString::fromUtf8(c.result));
    }
}

TEST_F(ScriptTextTemplateTest, NestedDelimitersBelongToTheOuterExpression) {
    const QString text = QStringLiteral("x[a[b]c]y");
    const ExpressionDelimiters d;
    EXPECT_EQ(script::findClosingDelimiter(text, 1, d), 7);
    const TextTemplate t = TextTemplate::split(text);
    ASSERT_EQ(t.parts().size(), 2u);
    EXPECT_EQ(t.parts()[0].literal, QStringLiteral("x"));
    EXPECT_EQ(t.parts()[0].expressionText, QStringLiteral("a[b]c"));
    EXPECT_EQ(t.parts()[1].literal, QStringLiteral("y"));
    EXPECT_TRUE(t.hasExpressions());
    EXPECT_FALSE(TextTemplate::split(QStringLiteral("plain")).hasExpressions());
}

TEST_F(ScriptTextTemplateTest, AFormatterShapesEachValue) {
    const TextTemplate t = TextTemplate::compile(engine, QStringLiteral("合计：[<明细.\"金额\">] / [明细.\"品名\"]"));
    const QString text = t.expand(engine, [](const Value& v, const script::Expression& e) {
        return v.isNumeric() ? script::formatFloat(QStringLiteral("#,##0.00"), v.toDouble()) : u'<' + e.text() + u'>';
    });
    EXPECT_EQ(text, QStringLiteral("合计：1,234.50 / <明细.\"品名\">"));
}

TEST_F(ScriptTextTemplateTest, AValueWithoutTextFailsWithItsExpression) {
    host.memo(QStringLiteral("Memo1"));
    engine.setHost(&host);
    try {
        TextTemplate::compile(engine, QStringLiteral("see [Memo1]")).expand(engine);
        ADD_FAILURE();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Error in expression \"Memo1\" at position 1: Could not convert an object to String"));
    }
}

TEST_F(ScriptTextTemplateTest, AFaultyExpressionFailsTheCompile) {
    try {
        TextTemplate::compile(engine, QStringLiteral("ok [1 +] text"));
        ADD_FAILURE();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Error in expression \"1 +\" at position 4: Expression expected but end of text found"));
    }
}

} // namespace
} // namespace jx::test
