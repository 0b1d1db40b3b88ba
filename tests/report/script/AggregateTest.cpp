// Aggregate functions: what the host is handed, and totals accumulated over
// band outputs with the accumulator hosts use.
#include "tests/report/script/TestHost.h"

#include "report/engine/script/ScriptError.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

using script::Aggregate;
using script::AggregateAccumulator;
using script::AggregateKind;
using script::ScriptEngine;
using script::ScriptError;

class ScriptAggregateTest : public ::testing::Test {
protected:
    ScriptAggregateTest() {
        host.engine = &engine;
        host.table(QStringLiteral("Orders"), {QStringLiteral("Qty"), QStringLiteral("Price")},
                   {{qint64(3), 2.5}, {qint64(10), 1.0}, {Value(), 4.0}, {qint64(-2), 0.5}});
    }

    void outputAll(const QString& band) {
        for (size_t i = 0; i < host.tables[0].rows.size(); ++i) {
            host.tables[0].current = int(i);
            host.outputBand(band);
        }
    }

    TestHost host;
    ScriptEngine engine{&host};
};

TEST_F(ScriptAggregateTest, CallsAreHandedToTheHostWithBandAndFlags) {
    auto e = engine.compileExpression(
        QStringLiteral("SUM(<Orders.\"Qty\"> * 2, MasterData1) + COUNT(MasterData1, 3) + max(<Orders.\"Price\">)"));
    ASSERT_EQ(e->aggregates().size(), 3u);
    EXPECT_EQ(host.aggregates.size(), 3u);
    const Aggregate& sum = *e->aggregates()[0];
    EXPECT_EQ(sum.kind(), AggregateKind::Sum);
    EXPECT_EQ(sum.bandName(), QStringLiteral("MasterData1"));
    EXPECT_EQ(sum.flags(), 0);
    EXPECT_EQ(sum.text(), QStringLiteral("SUM(<Orders.\"Qty\"> * 2, MasterData1)"));
    ASSERT_NE(sum.argument(), nullptr);
    const Aggregate& count = *e->aggregates()[1];
    EXPECT_EQ(count.kind(), AggregateKind::Count);
    EXPECT_EQ(count.argument(), nullptr);
    EXPECT_TRUE(count.countsInvisibleBands());
    EXPECT_TRUE(count.isRunningTotal());
    EXPECT_EQ(e->aggregates()[2]->kind(), AggregateKind::Max);
    EXPECT_TRUE(e->aggregates()[2]->bandName().isEmpty());
}

TEST_F(ScriptAggregateTest, TotalsFollowTheBandOutputs) {
    auto sum = engine.compileExpression(QStringLiteral("SUM(<Orders.\"Qty\">, MasterData1)"));
    auto avg = engine.compileExpression(QStringLiteral("AVG(<Orders.\"Qty\">, MasterData1)"));
    auto min = engine.compileExpression(QStringLiteral("MIN(<Orders.\"Qty\"> * <Orders.\"Price\">, MasterData1)"));
    auto max = engine.compileExpression(QStringLiteral("MAX(<Orders.\"Price\">, MasterData1)"));
    auto count = engine.compileExpression(QStringLiteral("'共' + IntToStr(COUNT(MasterData1)) + '条'"));
    auto other = engine.compileExpression(QStringLiteral("SUM(<Orders.\"Qty\">, DetailData1)"));

    EXPECT_EQ(engine.evaluate(*sum), Value(0));
    EXPECT_TRUE(engine.evaluate(*min).isNull());
    outputAll(QStringLiteral("MasterData1"));
    EXPECT_EQ(engine.evaluate(*sum), Value(11));     // the null quantity is skipped
    EXPECT_EQ(engine.evaluate(*avg), Value(11.0 / 3));
    EXPECT_EQ(engine.evaluate(*min), Value(-1.0));   // null * 4.0 is null and skipped
    EXPECT_EQ(engine.evaluate(*max), Value(4.0));
    EXPECT_EQ(engine.evaluate(*count), Value("共4条"));
    EXPECT_EQ(engine.evaluate(*other), Value(0));
}

TEST(ScriptAggregateAccumulatorTest, KindsOverMixedValues) {
    const std::vector<Value> values = {qint64(2), 2.5, Value(), QStringLiteral("4"), qint64(-1)};
    const struct {
        AggregateKind kind;
        Value result;
    } cases[] = {
        {AggregateKind::Sum, 7.5},
        {AggregateKind::Count, 5},
        {AggregateKind::Avg, 7.5 / 4},
        {AggregateKind::Min, -1},
        {AggregateKind::Max, QStringLiteral("4")},
    };
    for (const auto& c : cases) {
        AggregateAccumulator acc(c.kind);
        for (const Value& v : values) acc.add(v);
        EXPECT_EQ(acc.result(), c.result) << int(c.kind);
        acc.reset();
        EXPECT_EQ(acc.result(), c.kind == AggregateKind::Min || c.kind == AggregateKind::Max ? Value() : Value(0));
    }
}

TEST_F(ScriptAggregateTest, MisusedAggregatesAreCompileErrors) {
    const struct {
        const char* text;
        int position;
        const char* detail;
    } cases[] = {
        {"SUM(SUM(1))", 5, "Aggregate functions cannot be nested"},
        {"SUM(1, MasterData1, Flags)", 21, "Undeclared identifier: 'Flags'"},
        {"SUM(1, MasterData1, 1.5)", 21, "Aggregate flags must be an integer constant"},
        {"COUNT('x')", 7, "Band name expected but string constant found"},
        {"SUM(1, 'band')", 8, "Band name expected but string constant found"},
        {"SUM(1 2)", 7, "')' expected but '2' found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            engine.compileExpression(QString::fromUtf8(c.text));
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.position(), c.position);
            EXPECT_EQ(e.detail(), QString::fromUtf8(c.detail));
        }
    }
    try {
        engine.compile(QStringLiteral("var X: Integer;\nbegin\n  X := SUM(1, B);\nend."));
        ADD_FAILURE();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_EQ(e.column(), 8);
        EXPECT_EQ(e.detail(), QStringLiteral("'SUM' can be used only in report expressions"));
    }
}

} // namespace
} // namespace jx::test
