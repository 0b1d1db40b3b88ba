// A report answers its script: functions declared with AddFunction reach
// OnUserFunction, fields come from its data sets by user name, variables
// from its Variables, objects and constants by name.
#include "report/engine/ReportScriptHost.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxUserDataSet.h"
#include "report/engine/script/ScriptEngine.h"
#include "tests/report/engine/EngineTestSupport.h"
#include "tests/report/engine/OrdersDataSet.h"

#include <gtest/gtest.h>

namespace jx::script {
inline void PrintTo(const Value& v, std::ostream* os) { *os << v.describe().toStdString(); }
} // namespace jx::script

namespace jx::test {
namespace {

using script::Value;

class ReportScript : public ::testing::Test {
protected:
    void SetUp() override {
        AddOrdersDataSet(report, orders);
    }

    TfrxUserDataSet orders;
    TfrxReport report{nullptr};
};

TEST_F(ReportScript, UserFunctionsReachOnUserFunctionWithNameAndArguments) {
    report.AddFunction(QStringLiteral("function GetPrnNo(onlyid: string; rptid: string): string"),
                       QStringLiteral("平台函数"), QStringLiteral("返回打印次数"));
    ASSERT_EQ(report.FunctionList().size(), 1);
    EXPECT_EQ(report.FunctionList()[0].Category, QStringLiteral("平台函数"));
    EXPECT_EQ(report.FunctionList()[0].Description, QStringLiteral("返回打印次数"));

    QString calledName;
    QVector<Value> calledArgs;
    report.OnUserFunction = [&](const QString& name, QVector<Value>& args) {
        calledName = name;
        calledArgs = args;
        return Value(QString::number(args[0].toString().size() + 40));
    };
    EXPECT_EQ(report.Calc(QStringLiteral("getprnno('单号' + 'X', 7)")), Value(QStringLiteral("43")));
    EXPECT_EQ(calledName, QStringLiteral("GetPrnNo"));
    EXPECT_EQ(calledArgs, (QVector<Value>{Value(QStringLiteral("单号X")), Value(qint64(7))}));

    EXPECT_THROW(report.AddFunction(QStringLiteral("GetPrnNo(a: string): string")), jx::Exception);
    EXPECT_EQ(report.FunctionList().size(), 1);
}

TEST_F(ReportScript, FieldsAreReadFromTheCurrentRecordByUserName) {
    orders.First();
    EXPECT_EQ(report.Calc(QStringLiteral("<订单.\"Qty\"> * 2")), Value(qint64(20)));
    orders.Next();
    EXPECT_EQ(report.Calc(QStringLiteral("<订单.\"Qty\"> * 2")), Value(qint64(40)));
    EXPECT_EQ(report.Calc(QStringLiteral("<订单.\"名称\">")), Value(QStringLiteral("品名1")));
}

TEST_F(ReportScript, VariablesAreExpressionsAndScriptsCanSetThem) {
    report.Variables().SetValue(QStringLiteral("Rate"), QStringLiteral("0.5"));
    report.Variables().SetValue(QStringLiteral("Doubled"), QStringLiteral("Rate * 2"));
    report.Variables().SetValue(QStringLiteral("单位"), QStringLiteral("'某某医院'"));
    EXPECT_EQ(report.Calc(QStringLiteral("Doubled + 1")), Value(2.0));
    EXPECT_EQ(report.Calc(QStringLiteral("单位")), Value(QStringLiteral("某某医院")));

    report.ScriptText = QStringLiteral("procedure Mark; begin 单位 := 'it''s'; Rate := 3 end; begin end.");
    report.CompileScript();
    report.Script().call(QStringLiteral("Mark"));
    EXPECT_EQ(report.Variables().Value(QStringLiteral("单位")), QStringLiteral("'it''s'"));
    EXPECT_EQ(report.Calc(QStringLiteral("单位")), Value(QStringLiteral("it's")));
    EXPECT_EQ(report.Calc(QStringLiteral("Doubled")), Value(qint64(6)));

    report.Variables().SetValue(QStringLiteral("Loop"), QStringLiteral("Loop + 1"));
    EXPECT_THROW(report.Calc(QStringLiteral("Loop")), jx::Exception);
}

TEST_F(ReportScript, ObjectsAndConstantsByName) {
    auto* band = new TfrxMasterData(report.FindObject(QStringLiteral("Page1")));
    band->SetName(QStringLiteral("MasterData1"));
    auto* memo = new TfrxMemoView(band);
    memo->SetName(QStringLiteral("Memo1"));
    memo->SetText(QStringLiteral("合计"));
    report.ScriptText = QStringLiteral(
        "procedure Memo1OnBeforePrint(Sender: TfrxComponent);\n"
        "begin\n  Memo1.HAlign := haRight;\n  Memo1.Text := Memo1.Text + '：';\nend;\nbegin\nend.");
    report.CompileScript();
    report.Script().call(QStringLiteral("Memo1OnBeforePrint"), {Value::object(memo)});
    EXPECT_EQ(memo->HAlign, frx::haRight);
    EXPECT_EQ(memo->Text(), QStringLiteral("合计："));
    EXPECT_EQ(report.Calc(QStringLiteral("fkNumeric")), Value(qint64(frx::fkNumeric)));
}

TEST_F(ReportScript, TheScriptIsCompiledAgainWhenItsTextChanges) {
    report.ScriptText = QStringLiteral("function Tax(x: Double): Double; begin Result := x * 0.1 end; begin end.");
    EXPECT_EQ(report.Calc(QStringLiteral("Tax(50)")), Value(5.0));
    report.ScriptText = QStringLiteral("function Tax(x: Double): Double; begin Result := x * 0.2 end; begin end.");
    EXPECT_EQ(report.Calc(QStringLiteral("Tax(50)")), Value(10.0));
    report.ScriptText = QStringLiteral("begin x := end.");
    EXPECT_THROW(report.Calc(QStringLiteral("1")), jx::Exception);
}

TEST(ExpressionLiteral, ValuesBecomeExpressionsThatGiveThemBack) {
    TfrxReport report(nullptr);
    for (const Value& v : {Value(QStringLiteral("it's 中文")), Value(qint64(42)), Value(2.5), Value(true), Value()}) {
        const QString text = ExpressionLiteral(v);
        EXPECT_EQ(text.isEmpty() ? Value() : report.Calc(text), v) << text.toStdString();
    }
}

} // namespace
} // namespace jx::test

namespace jx::test {
namespace {

TEST(ReportScriptFields, AReplacedDataSetIsFoundAgainByName) {
    TfrxReport report(nullptr);
    auto makeTable = [](int value) {
        auto table = std::make_unique<TfrxUserDataSet>();
        table->setUserName(QStringLiteral("T"));
        table->Fields = {QStringLiteral("F")};
        table->OnGetValue = [value](const QString&) { return QVariant(value); };
        return table;
    };
    auto first = makeTable(1);
    report.DataSets().Add(first.get());
    EXPECT_EQ(report.Calc(QStringLiteral("<T.\"F\">")), Value(qint64(1)));
    first.reset();
    auto second = makeTable(2);
    report.DataSets().Add(second.get());
    EXPECT_EQ(report.Calc(QStringLiteral("<T.\"F\">")), Value(qint64(2)));
}

} // namespace
} // namespace jx::test
