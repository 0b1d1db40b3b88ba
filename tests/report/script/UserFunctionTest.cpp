// Functions the report declares to its scripts: the declarations, and exactly
// what the host's user-function callback receives and returns.
#include "tests/report/script/TestHost.h"

#include "report/engine/script/ScriptError.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

using script::FunctionDeclaration;
using script::ScriptEngine;
using script::ScriptError;
using script::ValueType;
using script::VarType;

const char* const kGetPrnNo = "function GetPrnNo(onlyid: string; rptid: string): string";
const char* const kSetID = "function SetID(onlyid: string; rptid: string; ruleid: string): string";
const char* const kSetImagePath = "function SETIMAGEPATH(path: string): string";

TEST(ScriptFunctionDeclarationTest, ReadsNameParametersAndResult) {
    const FunctionDeclaration d = FunctionDeclaration::parse(QString::fromUtf8(kSetID));
    EXPECT_EQ(d.name(), QStringLiteral("SetID"));
    EXPECT_TRUE(d.signature.isFunction);
    ASSERT_EQ(d.signature.params.size(), 3u);
    EXPECT_EQ(d.signature.params[0].name, QStringLiteral("onlyid"));
    EXPECT_EQ(d.signature.params[2].name, QStringLiteral("ruleid"));
    EXPECT_EQ(d.signature.params[1].type, VarType::String);
    EXPECT_EQ(d.signature.resultType, VarType::String);
    EXPECT_EQ(d.text, QString::fromUtf8(kSetID));

    const FunctionDeclaration p = FunctionDeclaration::parse(
        QStringLiteral("procedure Mark(var count: Integer; const a, b: Double; flag: Boolean = True);"));
    EXPECT_FALSE(p.signature.isFunction);
    ASSERT_EQ(p.signature.params.size(), 4u);
    EXPECT_TRUE(p.signature.params[0].byReference);
    EXPECT_EQ(p.signature.params[2].name, QStringLiteral("b"));
    EXPECT_EQ(p.signature.params[2].type, VarType::Double);
    EXPECT_TRUE(p.signature.params[3].hasDefault);
    EXPECT_EQ(p.signature.params[3].defaultValue, Value(true));
    EXPECT_EQ(p.signature.requiredCount(), 3);

    EXPECT_EQ(FunctionDeclaration::parse(QStringLiteral("function Today: TDateTime")).signature.params.size(), 0u);
}

TEST(ScriptFunctionDeclarationTest, MalformedDeclarationsAreRejectedWithTheirPlace) {
    const struct {
        const char* text;
        int position;
        const char* detail;
    } cases[] = {
        {"GetPrnNo(a: string): string", 1, "'function' or 'procedure' expected but 'GetPrnNo' found"},
        {"function (a: string): string", 10, "Routine name expected but '(' found"},
        {"function F(a: string", 21, "')' expected but end of text found"},
        {"function F(a: string)", 22, "':' expected but end of text found"},
        {"function F(a, a: string): string", 15, "Identifier redeclared: 'a'"},
        {"function F: string; begin", 21, "End of the declaration expected but 'begin' found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            FunctionDeclaration::parse(QString::fromUtf8(c.text));
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.position(), c.position);
            EXPECT_EQ(e.detail(), QString::fromUtf8(c.detail));
            EXPECT_EQ(e.message(), QStringLiteral("Error in declaration \"%1\" at position %2: %3")
                                       .arg(QString::fromUtf8(c.text))
                                       .arg(c.position)
                                       .arg(QString::fromUtf8(c.detail)));
        }
    }
}

class ScriptUserFunctionTest : public ::testing::Test {
protected:
    ScriptUserFunctionTest() {
        engine.addFunction(QString::fromUtf8(kGetPrnNo));
        engine.addFunction(QString::fromUtf8(kSetID));
        engine.addFunction(QString::fromUtf8(kSetImagePath));
        host.table(QStringLiteral("主表"), {QStringLiteral("单号")}, {{QStringLiteral("XS-001")}});
    }

    TestHost host;
    ScriptEngine engine{&host};
};

TEST_F(ScriptUserFunctionTest, CallsReachTheHostWithNameAndArguments) {
    host.answer = [](const QString& name, QVector<Value>& args) -> Value {
        if (name == QStringLiteral("GetPrnNo")) return QString::number(args.size()) + QStringLiteral(":") + args[0].toString();
        return Value();
    };
    EXPECT_EQ(engine.evaluate(QStringLiteral("getprnno(<主表.\"单号\">, 'R7')")), Value("2:XS-001"));
    EXPECT_EQ(engine.evaluate(QStringLiteral("SetId('A', 12, 3.5)")), Value(QString())); // declared string: null gives ''
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0].name, QStringLiteral("GetPrnNo")); // as declared, whatever the call's spelling
    EXPECT_EQ(host.calls[0].args, (QVector<Value>{QStringLiteral("XS-001"), QStringLiteral("R7")}));
    EXPECT_EQ(host.calls[1].name, QStringLiteral("SetID"));
    // Arguments arrive as the script computed them; converting them is the callee's business.
    EXPECT_EQ(host.calls[1].args, (QVector<Value>{QStringLiteral("A"), qint64(12), 3.5}));
}

TEST_F(ScriptUserFunctionTest, ScriptStatementsCallThemToo) {
    engine.compile(QStringLiteral(R"(
var N: string;
begin
  SETIMAGEPATH('C:\pics');
  SetID(<主表."单号">, 'RPT', '');
  N := GetPrnNo(<主表."单号">, 'RPT');
end.)"));
    host.answer = [](const QString& name, QVector<Value>&) -> Value {
        return name == QStringLiteral("GetPrnNo") ? Value(qint64(42)) : Value();
    };
    engine.runMain();
    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[0].name, QStringLiteral("SETIMAGEPATH"));
    EXPECT_EQ(host.calls[0].args, QVector<Value>{Value("C:\\pics")});
    EXPECT_EQ(host.calls[1].args, (QVector<Value>{Value("XS-001"), Value("RPT"), Value("")}));
    // The declared result type makes the integer answer text.
    EXPECT_EQ(engine.globalValue(QStringLiteral("N")), Value("42"));
}

TEST_F(ScriptUserFunctionTest, DefaultsByReferenceArgumentsAndProcedures) {
    engine.addFunction(QStringLiteral("function Pad(s: string; width: Integer = 6): string"));
    engine.addFunction(QStringLiteral("procedure Bump(var n: Integer)"));
    host.answer = [](const QString& name, QVector<Value>& args) -> Value {
        if (name == QStringLiteral("Bump")) {
            args[0] = args[0].toInt() + 1;
            return QStringLiteral("ignored");
        }
        return args[0].toString().rightJustified(int(args[1].toInt()), u'.');
    };
    EXPECT_EQ(engine.evaluate(QStringLiteral("Pad('ab')")), Value("....ab"));
    EXPECT_EQ(host.calls.back().args, (QVector<Value>{Value("ab"), Value(6)}));
    engine.compile(QStringLiteral("var K: Integer = 1; begin Bump(K); Bump(K) end."));
    engine.runMain();
    EXPECT_EQ(engine.globalValue(QStringLiteral("K")), Value(3));
    EXPECT_TRUE(engine.evaluate(QStringLiteral("Bump(K)")).isNull()); // a procedure gives no value
}

TEST_F(ScriptUserFunctionTest, LaterDeclarationReplacesEarlierOne) {
    engine.addFunction(QStringLiteral("function GetPrnNo(onlyid: string): Integer"));
    host.answer = [](const QString&, QVector<Value>&) -> Value { return QStringLiteral("7"); };
    const Value v = engine.evaluate(QStringLiteral("GetPrnNo('x')"));
    EXPECT_EQ(v, Value(7));
    EXPECT_EQ(engine.findFunction(QStringLiteral("getprnno"))->signature.params.size(), 1u);
}

TEST_F(ScriptUserFunctionTest, WrongArgumentCountsAreCompileErrors) {
    const struct {
        const char* text;
        const char* detail;
    } cases[] = {
        {"GetPrnNo('a')", "Not enough actual parameters for 'GetPrnNo'"},
        {"SETIMAGEPATH('a', 'b')", "Too many actual parameters for 'SETIMAGEPATH'"},
        {"SETIMAGEPATH", "Not enough actual parameters for 'SETIMAGEPATH'"},
    };
    for (const auto& c : cases) {
        try {
            engine.evaluate(QString::fromUtf8(c.text));
            ADD_FAILURE() << c.text;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.detail(), QString::fromUtf8(c.detail));
            EXPECT_EQ(e.position(), 1);
        }
    }
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ScriptUserFunctionTest, HostFailuresCarryThePlaceOfTheCall) {
    host.answer = [](const QString&, QVector<Value>&) -> Value { throw Exception(QStringLiteral("服务器无响应")); };
    try {
        engine.evaluate(QStringLiteral("'No. ' + GetPrnNo('a', 'b')"));
        ADD_FAILURE();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.position(), 10);
        EXPECT_EQ(e.message(), QStringLiteral("Error in expression \"'No. ' + GetPrnNo('a', 'b')\" at position 10: 服务器无响应"));
    }
}

} // namespace
} // namespace jx::test
