// String lists of report objects as template scripts use them: the items of
// combo and list boxes, the lines of memo controls and of memos. Changes
// made through the list land in the owner's property.
#include "report/engine/ReportScriptHost.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/dialog/TfrxListControls.h"
#include "report/engine/dialog/TfrxTextControls.h"
#include "report/engine/script/ScriptEngine.h"
#include "report/engine/script/ScriptError.h"
#include "tests/report/script/ScriptExpect.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

using script::Value;

class StringLists : public ::testing::Test {
protected:
    void SetUp() override {
        report.NewReport();
        auto* band = new TfrxMasterData(report.FindObject(QStringLiteral("Page1")));
        band->SetName(QStringLiteral("MasterData1"));
        memo = new TfrxMemoView(band);
        memo->SetName(QStringLiteral("Memo1"));
        memo->SetText(QStringLiteral("第一行\r\n第二行"));
        auto* dialog = new TfrxDialogPage(&report);
        dialog->SetName(QStringLiteral("DialogPage1"));
        combo = new TfrxComboBoxControl(dialog);
        combo->SetName(QStringLiteral("ComboBox1"));
        combo->SetItems({QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("广州")});
        list = new TfrxListBoxControl(dialog);
        list->SetName(QStringLiteral("ListBox1"));
        list->SetItems({QStringLiteral("x"), QStringLiteral("y")});
        note = new TfrxMemoControl(dialog);
        note->SetName(QStringLiteral("NoteBox"));
    }

    // The main block of a script with a global R, and R afterwards.
    Value run(const QString& body) {
        report.ScriptText = QStringLiteral("var R: Variant; L: Variant;\nbegin\n%1\nend.").arg(body);
        report.CompileScript();
        report.Script().runMain();
        return report.Script().globalValue(QStringLiteral("R"));
    }

    TfrxReport report{nullptr};
    TfrxMemoView* memo = nullptr;
    TfrxComboBoxControl* combo = nullptr;
    TfrxListBoxControl* list = nullptr;
    TfrxMemoControl* note = nullptr;
};

TEST_F(StringLists, MembersReadAndChangeTheOwnersList) {
    const struct {
        const char* body;
        Value expected;
    } cases[] = {
        {"R := ComboBox1.Items.Count", qint64(3)},
        {"R := ComboBox1.Items[1]", "上海"},
        {"R := ComboBox1.Items.Strings[2]", "广州"},
        {"R := ComboBox1.Items.IndexOf('广州')", qint64(2)},
        {"R := ListBox1.Items.IndexOf('Y')", qint64(1)},
        {"R := ListBox1.Items.IndexOf('z')", qint64(-1)},
        {"R := ComboBox1.Items.Add('深圳')", qint64(3)},
        {"ComboBox1.Items.Add('深圳'); R := ComboBox1.Items.Count", qint64(4)},
        {"ComboBox1.Items.Clear; R := ComboBox1.Items.Count", qint64(0)},
        {"ComboBox1.Items.Clear; ComboBox1.Items.Add('南京'); ComboBox1.ItemIndex := 0; R := ComboBox1.Text", "南京"},
        {"ComboBox1.Items.Delete(0); R := ComboBox1.Items[0]", "上海"},
        {"ComboBox1.Items.Insert(1, '天津'); R := ComboBox1.Items.CommaText", "北京,天津,上海,广州"},
        {"ComboBox1.Items.Insert(3, '末'); R := ComboBox1.Items[3]", "末"},
        {"ComboBox1.Items[0] := '首都'; R := ComboBox1.Items.Strings[0]", "首都"},
        {"ComboBox1.Items.Strings[1] := '沪'; R := ComboBox1.Items[1]", "沪"},
        {"R := ListBox1.Items.Text", "x\r\ny\r\n"},
        {"ListBox1.Items.Text := 'a'#13#10'b'#13#10; R := ListBox1.Items.Count", qint64(2)},
        {"ListBox1.Items.Text := 'a'#10'b'#13'c'; R := ListBox1.Items[2]", "c"},
        {"ListBox1.Items.CommaText := 'a,\"b c\", d'; R := ListBox1.Items[1] + '|' + ListBox1.Items[2]", "b c|d"},
        {"ListBox1.Items.Text := 'p q'#13#10'r\"s'#13#10; R := ListBox1.Items.CommaText", "\"p q\",\"r\"\"s\""},
        {"ListBox1.Items := ComboBox1.Items; R := ListBox1.Items[2]", "广州"},
        {"ListBox1.Items := 'one'#13#10'two'; R := ListBox1.Items.Count", qint64(2)},
        // A list held in a variable is still the control's.
        {"L := ComboBox1.Items; L.Add('杭州'); L[0] := '京'; R := ComboBox1.Items[3] + ComboBox1.Items[0] + L[1]", "杭州京上海"},
        {"with ComboBox1.Items do begin Clear; Add('甲'); Add('乙') end; R := ComboBox1.Items.Text", "甲\r\n乙\r\n"},
        {"with ComboBox1 do begin Items.Add('乙'); R := Items.Count end", qint64(4)},
        // Dialog memo lines and memo views: the text as lines.
        {"NoteBox.Lines.Add('备注'); NoteBox.Lines.Add('二'); R := NoteBox.Text", "备注\r\n二\r\n"},
        {"R := Memo1.Memo.Count", qint64(2)},
        {"R := Memo1.Lines[1]", "第二行"},
        {"Memo1.Lines.Add('第三行'); R := Memo1.Text", "第一行\r\n第二行\r\n第三行"},
        {"Memo1.Memo.Text := '甲'#13#10'乙'; R := Memo1.Memo.Count", qint64(2)},
        {"Memo1.Memo.Clear; Memo1.Memo.Add('只此'); R := Memo1.Text", "只此"},
        // Members that rearrange or look up (sorting in pinyin order).
        {"ComboBox1.Items.Sort; R := ComboBox1.Items.CommaText", "北京,广州,上海"},
        {"ListBox1.Items.Exchange(0, 1); R := ListBox1.Items.CommaText", "y,x"},
        {"Memo1.Lines.Move(1, 0); R := Memo1.Text", "第二行\r\n第一行"},
        {"ListBox1.Items.Values['k'] := 'v'; R := ListBox1.Items[2] + ListBox1.Items.Values['K']", "k=vv"},
        {"ListBox1.Items.Add('n=1'); R := ListBox1.Items.IndexOfName('n')", qint64(2)},
        {"R := ComboBox1.Items.Sorted", false},
        {"L := TStringList.Create; L.Add('z'); ListBox1.Items.AddStrings(L); R := ListBox1.Items.CommaText", "x,y,z"},
        {"L := TStringList.Create; L.Add('z'); ComboBox1.Items := L; R := ComboBox1.Items.Text", "z\r\n"},
        {"L := TStringList.Create; L.Assign(ComboBox1.Items); R := L.Count", qint64(3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        SetUp();
        ExpectValue([&] { return run(QString::fromUtf8(c.body)); }, c.expected);
    }
}

TEST_F(StringLists, ChangesReachTheOwner) {
    run(QStringLiteral("ComboBox1.Items.Clear; ComboBox1.Items.Add('北京'); ComboBox1.Items.Add('上海'); ComboBox1.ItemIndex := 1;"
                       "NoteBox.Lines.Text := 'a'#13#10'b'; Memo1.Lines.Delete(0); ListBox1.Items.Insert(0, 'w')"));
    EXPECT_EQ(combo->Items(), (QStringList{QStringLiteral("北京"), QStringLiteral("上海")}));
    EXPECT_EQ(combo->Text(), QStringLiteral("上海"));
    EXPECT_EQ(note->Lines(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(memo->Text(), QStringLiteral("第二行"));
    EXPECT_EQ(list->Items(), (QStringList{QStringLiteral("w"), QStringLiteral("x"), QStringLiteral("y")}));
}

TEST_F(StringLists, BadMembersAndIndexesFailAtTheirPlace) {
    const struct {
        const char* body;
        const char* detail;
        int column;
    } cases[] = {
        {"R := ComboBox1.Items.Size", "Unknown member 'Size' of string list ComboBox1.Items", 22},
        {"ComboBox1.Items.Sorted := True", "The list ComboBox1.Items keeps no setting 'Sorted'; a list made with TStringList.Create does", 17},
        {"ComboBox1.Items.SaveToFile('list.txt')", "'SaveToFile' is not available to template scripts: a template may not read or write files", 17},
        {"ComboBox1.Items.Exchange(0, 3)", "List index out of bounds (3)", 17},
        {"R := ComboBox1.Items[3]", "List index out of bounds (3)", 16},
        {"ComboBox1.Items.Delete(-1)", "List index out of bounds (-1)", 17},
        {"ComboBox1.Items.Insert(4, 'x')", "List index out of bounds (4)", 17},
        {"ComboBox1.Items.Count := 1", "Property 'ComboBox1.Items.Count' is read-only", 17},
        {"R := Memo1.Lines.Strings[2]", "List index out of bounds (2)", 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        SetUp();
        const script::ScriptError e = FailureOf([&] { run(QString::fromUtf8(c.body)); });
        EXPECT_EQ(e.detail(), QString::fromUtf8(c.detail));
        EXPECT_EQ(e.line(), 3);
        EXPECT_EQ(e.column(), c.column);
    }
}

} // namespace
} // namespace jx::test
