// What report objects show their script: properties of their fonts and
// frames, colours as colour numbers, flags as sets, data set members, the
// report's variables by name.
#include "report/engine/ReportScriptHost.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxUserDataSet.h"
#include "report/engine/script/ScriptEngine.h"
#include "report/engine/script/ScriptError.h"
#include "tests/report/engine/OrdersDataSet.h"
#include "tests/report/script/ScriptExpect.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

using script::Value;

class ReportMembers : public ::testing::Test {
protected:
    void SetUp() override {
        orders.SetName(QStringLiteral("Orders"));
        AddOrdersDataSet(report, orders);
        band = new TfrxMasterData(report.FindObject(QStringLiteral("Page1")));
        band->SetName(QStringLiteral("MasterData1"));
        memo = new TfrxMemoView(band);
        memo->SetName(QStringLiteral("Memo1"));
    }

    // The main block of a script with a global R, and R afterwards.
    Value run(const QString& body) {
        report.ScriptText = QStringLiteral("var R: Variant;\nbegin\n%1\nend.").arg(body);
        report.CompileScript();
        report.Script().runMain();
        return report.Script().globalValue(QStringLiteral("R"));
    }

    TfrxUserDataSet orders;
    TfrxReport report{nullptr};
    TfrxMasterData* band = nullptr;
    TfrxMemoView* memo = nullptr;
};

TEST_F(ReportMembers, FontAndFramePropertiesAreReadAndWrittenThrough) {
    run(QStringLiteral("Memo1.Font.Size := 14; Memo1.Font.Name := 'Arial'; Memo1.Font.Color := clRed;"
                       "Memo1.Font.Style := [fsBold, fsItalic]; Memo1.Frame.Typ := [ftLeft, ftTop];"
                       "Memo1.Frame.Width := 2; Memo1.Color := $00FF00;"));
    EXPECT_EQ(memo->Font.Size, 14);
    EXPECT_EQ(memo->Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(memo->Font.Color, QColor(Qt::red));
    EXPECT_EQ(memo->Font.Style, frx::TfrxFontStyles(frx::fsBold | frx::fsItalic));
    EXPECT_EQ(memo->Frame.Typ, frx::TfrxFrameTypes(frx::ftLeft | frx::ftTop));
    EXPECT_EQ(memo->Frame.Width, 2);
    EXPECT_EQ(memo->Color, QColor(0, 255, 0));

    const struct {
        const char* body;
        Value expected;
    } reads[] = {
        {"R := Memo1.Font.Size", 14.0},
        {"R := Memo1.Font.Color = clRed", true},
        {"R := Memo1.Font.Color", qint64(0x0000FF)},
        {"R := fsBold in Memo1.Font.Style", true},
        {"R := fsUnderline in Memo1.Font.Style", false},
        {"R := Memo1.Frame.Typ = [ftTop, ftLeft]", true},
        {"R := Memo1.Color = clLime", true},
        {"Memo1.Color := clNone; R := Memo1.Color = clNone", true},
        {"Memo1.Font.Color := 'clBlue'; R := Memo1.Font.Color", qint64(0xFF0000)},
        // A font held in a variable is the memo's font.
        {"R := Memo1.Font; R.Size := 20; R := Memo1.Font.Size", 20.0},
        {"Memo1.HAlign := haRight; R := Memo1.HAlign = haRight", true},
        {"with Memo1.Font do begin Size := 12; Style := [fsItalic] end; R := (Memo1.Font.Size = 12) and (fsItalic in Memo1.Font.Style)", true},
        {"with Memo1, Frame do begin Typ := [ftRight]; Color := clGreen end; R := Memo1.Frame.Color = clGreen", true},
        {"Memo1.Font.Style := [fsBold]; Include(Memo1.Font.Style, fsUnderline); Exclude(Memo1.Font.Style, fsBold);"
         "R := Memo1.Font.Style = [fsUnderline]", true},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.body);
        ExpectValue([&] { return run(QString::fromUtf8(c.body)); }, c.expected);
    }
}

TEST_F(ReportMembers, DataSetsWalkTheirRecordsFromTheScript) {
    const struct {
        const char* body;
        Value expected;
    } cases[] = {
        {"Orders.First; R := 0; while not Orders.Eof do begin R := R + <订单.\"Qty\">; Orders.Next end", qint64(60)},
        {"Orders.First; Orders.Next; R := Orders.FieldByName('名称').AsString", "品名1"},
        {"Orders.First; R := Orders.FieldByName('Qty').AsInteger + 1", qint64(11)},
        {"Orders.First; R := Orders.FieldByName('Qty').Value", qint64(10)},
        {"Orders.First; Orders.Next; Orders.Next; R := Orders.Value['Qty']", qint64(30)},
        {"R := Orders.RecordCount", qint64(3)},
        {"R := Orders.IsEmpty", false},
        {"Orders.First; Orders.Next; Orders.Prior; R := <订单.\"Qty\">", qint64(10)},
        {"with Orders do begin First; R := 0; while not Eof do begin R := R + FieldByName('Qty').AsInteger; Next end end",
         qint64(60)},
        // Data sets given in code are known by their user names too.
        {"订单.First; R := 订单.Eof", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        ExpectValue([&] { return run(QString::fromUtf8(c.body)); }, c.expected);
    }
}

TEST_F(ReportMembers, ReportVariablesAreReadAndSetByName) {
    report.Variables().SetValue(QStringLiteral("Rate"), QStringLiteral("0.5"));
    EXPECT_EQ(run(QStringLiteral("R := Report.Variables['Rate'] * 4")), Value(2.0));
    EXPECT_EQ(run(QStringLiteral("Report.Variables['Rate'] := 2.5; R := Report.Variables['rate'] * 2")), Value(5.0));
    EXPECT_EQ(run(QStringLiteral("Report.Variables['单位'] := 'it''s'; R := Report.Variables['单位']")), Value(QStringLiteral("it's")));
    EXPECT_EQ(report.Variables().Value(QStringLiteral("单位")), QStringLiteral("'it''s'"));
}

TEST_F(ReportMembers, MembersTemplatesUseBeyondTheStoredProperties) {
    const struct {
        const char* body;
        Value expected;
    } cases[] = {
        // Font heights in pixels go through the size in points.
        {"Memo1.Font.Height := -16; R := Memo1.Font.Size", 12.0},
        {"Memo1.Font.Size := 9; R := Memo1.Font.Height", qint64(-12)},
        {"with Memo1.Font do Height := -20; R := Memo1.Font.Size", 15.0},
        {"R := Memo1.Parent.Name", "MasterData1"},
        {"R := TfrxBand(Memo1.Parent) is TfrxMasterData", true},
        {"R := Memo1.Tag", qint64(0)},
        {"Memo1.Tag := 7; R := Memo1.Tag * 2", qint64(14)},
        {"R := Memo1.Value", Value()},
        {"Memo1.Fill.BackColor := clYellow; R := Memo1.Color = clYellow", true},
        {"MasterData1.Color := clAqua; R := MasterData1.Fill.BackColor = clAqua", true},
        {"R := Memo1.ClassName + ' ' + TfrxComponent(MasterData1).ClassName", "TfrxMemoView TfrxMasterData"},
        {"R := Report.Engine.FinalPass", true},
        {"R := Report.Calc('1 + 2 * 3')", qint64(7)},
        {"Orders.First; R := Report.Calc('<订单.\"Qty\"> * 2')", qint64(20)},
        // Flags read from a property meet sets.
        {"Memo1.Font.Style := [fsItalic]; Memo1.Font.Style := Memo1.Font.Style + [fsBold]; R := Memo1.Font.Style = [fsBold, fsItalic]", true},
        {"Memo1.Font.Style := [fsBold, fsItalic]; Memo1.Font.Style := Memo1.Font.Style - [fsBold]; R := Memo1.Font.Style = [fsItalic]", true},
        {"Memo1.Frame.Typ := ftLeft + ftRight; R := Memo1.Frame.Typ * [ftRight, ftTop] = [ftRight]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        ExpectValue([&] { return run(QString::fromUtf8(c.body)); }, c.expected);
    }
    memo->Value = 42;
    EXPECT_EQ(run(QStringLiteral("R := Memo1.Value + 1")), Value(qint64(43)));
}

TEST_F(ReportMembers, MembersThatDoNotExistFailAtTheirPlace) {
    const struct {
        const char* body;
        const char* detail;
    } cases[] = {
        {"R := Memo1.Font.Colour", "Unknown property 'Font.Colour' of Memo1 (TfrxMemoView)"},
        {"R := Orders.FieldByName('Price').Value", "Field 'Price' not found in 订单"},
        {"R := Memo1.Font + 'x'", "Incompatible types for '+': Object and String"},
        {"Memo1.Font.Color := 'pink'", "'pink' is not a colour"},
        {"Memo1.Font.Resize(2)", "Unknown method 'Resize' of Memo1 (TfrxMemoView).Font"},
        {"R := Report.Variables['Nope']", "Unknown variable 'Nope'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const script::ScriptError e = FailureOf([&] { run(QString::fromUtf8(c.body)); });
        EXPECT_EQ(e.detail(), QString::fromUtf8(c.detail));
        EXPECT_EQ(e.line(), 3);
    }
}

} // namespace
} // namespace jx::test
