// The object inspector's grid: the stored properties of the selection, typed
// edits of every kind as undoable steps, refused values, and the editors of
// the current row.
#include "report/engine/designer/InspectorRowEditor.h"
#include "tests/report/designer/inspector/InspectorFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using jx::engine::InspectorRowEditor;

namespace jx::test {
namespace {

class PropertyGridTest : public InspectorFixture {
protected:
    // The editor in the value cell once the row is current.
    InspectorRowEditor* editRow(const QString& path) {
        QTreeWidgetItem* item = row(path);
        if (!item) return nullptr;
        inspector->Grid().setCurrentItem(item);
        return qobject_cast<InspectorRowEditor*>(inspector->Grid().itemWidget(row(path), 1));
    }
};

TEST_F(PropertyGridTest, ListsTheStoredPropertiesOfTheSelectedObjectWithTheirValues) {
    EXPECT_EQ(inspector->Grid().topLevelItemCount(), 0) << "nothing selected, nothing listed";
    select({QStringLiteral("Memo1")});

    QTreeWidget& grid = inspector->Grid();
    EXPECT_EQ(grid.headerItem()->text(0), QStringLiteral("属性"));
    EXPECT_EQ(grid.headerItem()->text(1), QStringLiteral("值"));
    EXPECT_EQ(grid.topLevelItem(0)->text(0), QStringLiteral("Name")) << "Name comes first";

    const struct {
        const char* path;
        const char* value;
    } rows[] = {
        {"Name", "Memo1"},      {"Left", "10"},          {"Width", "50"},          {"Text", "Hello"},
        {"HAlign", "haRight"},  {"WordWrap", "True"},    {"Font.Name", "宋体"},    {"Font.Size", "12"},
        {"Font.Style", ""},     {"Font.Color", "#000000"}, {"Font", "宋体, 12"},   {"Frame.Typ", ""},
        {"Frame.Typ.ftTop", "False"}, {"Color", "clNone"}, {"DisplayFormat.Kind", "fkText"},
    };
    for (const auto& r : rows) EXPECT_EQ(shown(QString::fromUtf8(r.path)), QString::fromUtf8(r.value)) << r.path;
    EXPECT_EQ(row(QStringLiteral("PreviewOptions")), nullptr);
    EXPECT_EQ(row(QStringLiteral("objectName")), nullptr);
}

TEST_F(PropertyGridTest, SeveralObjectsShowTheirCommonPropertiesAndTheValuesTheyShare) {
    object<TfrxShapeView>(QStringLiteral("Shape1"))->SetHeight(6);
    select({QStringLiteral("Memo1"), QStringLiteral("Shape1")});
    EXPECT_EQ(shown(QStringLiteral("Left")), QStringLiteral("10")) << "equal values are shown";
    EXPECT_EQ(shown(QStringLiteral("Width")), QString()) << "different values are not";
    EXPECT_EQ(shown(QStringLiteral("Height")), QStringLiteral("6"));
    EXPECT_NE(row(QStringLiteral("Frame.Typ")), nullptr);
    EXPECT_EQ(row(QStringLiteral("Text")), nullptr) << "memos only";
    EXPECT_EQ(row(QStringLiteral("Shape")), nullptr) << "shapes only";
    EXPECT_EQ(row(QStringLiteral("Name")), nullptr) << "one name cannot go to two objects";
}

// Typed values of every kind change the object, show in the grid and are
// one undo step each.
TEST_F(PropertyGridTest, TypedValuesOfEveryKindAreUndoableSteps) {
    const struct {
        const char* property;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"Text", "Total: [SUM(1)]", "Total: [SUM(1)]"},
        {"Rotation", " 90 ", "90"},
        {"Left", "12.5", "12.5"},
        {"WordWrap", "false", "False"},
        {"HAlign", "haCenter", "haCenter"},
        {"Frame.Typ", "ftLeft|ftTop", "ftLeft|ftTop"},
        {"Color", "#ff0000", "#ff0000"},
        {"Font.Color", "blue", "#0000ff"},
        {"Font.Name", "黑体", "黑体"},
        {"Font.Size", "14", "14"},
        {"Font.Style", "fsBold|fsItalic", "fsBold|fsItalic"},
        {"DisplayFormat.Kind", "fkNumeric", "fkNumeric"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        const QString property = QString::fromUtf8(c.property);
        document->UndoStack().clear();
        select({QStringLiteral("Memo1")});
        const QString before = stored(QStringLiteral("Memo1"), property);

        ASSERT_TRUE(inspector->SetPropertyText(property, QString::fromUtf8(c.typed)));
        EXPECT_EQ(stored(QStringLiteral("Memo1"), property), QString::fromUtf8(c.stored));
        EXPECT_EQ(shown(property), QString::fromUtf8(c.stored));
        EXPECT_TRUE(document->Modified());
        ASSERT_EQ(document->UndoStack().count(), 1);

        document->Undo();
        EXPECT_EQ(stored(QStringLiteral("Memo1"), property), before);
        document->Redo();
        EXPECT_EQ(stored(QStringLiteral("Memo1"), property), QString::fromUtf8(c.stored));
        document->Undo();
    }
}

TEST_F(PropertyGridTest, OneValueGoesToEverySelectedObjectAsOneStep) {
    select({QStringLiteral("Memo1"), QStringLiteral("Memo2"), QStringLiteral("Shape1")});
    ASSERT_TRUE(inspector->SetPropertyText(QStringLiteral("Top"), QStringLiteral("3")));
    for (const char* name : {"Memo1", "Memo2", "Shape1"})
        EXPECT_EQ(stored(QString::fromLatin1(name), QStringLiteral("Top")), QStringLiteral("3"));
    EXPECT_EQ(shown(QStringLiteral("Top")), QStringLiteral("3"));
    EXPECT_EQ(document->UndoStack().count(), 1);
    document->Undo();
    for (const char* name : {"Memo1", "Memo2", "Shape1"})
        EXPECT_EQ(stored(QString::fromLatin1(name), QStringLiteral("Top")), QStringLiteral("0"));
}

TEST_F(PropertyGridTest, ARefusedValueShowsWhyAndChangesNothing) {
    const struct {
        const char* property;
        const char* typed;
    } cases[] = {
        {"Left", "abc"},          {"Left", "1e999"},        {"Rotation", "1.5"},   {"Rotation", "99999999999"},
        {"WordWrap", "maybe"},    {"HAlign", "haNowhere"},  {"HAlign", "17"},      {"Frame.Typ", "ftLeft|ftNope"},
        {"Color", "notacolour"}, {"Name", "Memo2"},        {"Name", "1 bad name"},
    };
    select({QStringLiteral("Memo1")});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " = " + c.typed);
        const QString property = QString::fromUtf8(c.property);
        const QString before = stored(QStringLiteral("Memo1"), property);
        RecordedBoxes boxes;

        EXPECT_FALSE(inspector->SetPropertyText(property, QString::fromUtf8(c.typed)));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("提示信息"));
        EXPECT_EQ(boxes.shown()[0].icon, jx::desktop::Icon::Warning);
        EXPECT_FALSE(boxes.shown()[0].text.isEmpty());
        EXPECT_EQ(stored(QStringLiteral("Memo1"), property), before);
        EXPECT_EQ(shown(property), before) << "the grid shows the value kept";
        EXPECT_FALSE(document->CanUndo());
        EXPECT_FALSE(report.Modified);
    }
}

// Renames reach the object's own SetName, which subclasses extend.
class RenameProbe : public TfrxMemoView {
public:
    using TfrxMemoView::TfrxMemoView;
    void SetName(const QString& name) override {
        renames << name;
        TfrxMemoView::SetName(name);
    }
    QStringList renames;
};

TEST_F(PropertyGridTest, NameEditsGoThroughTheObjectsOwnRename) {
    auto* probe = place<RenameProbe>(object(QStringLiteral("MasterData1")), QStringLiteral("Probe1"));
    probe->renames.clear();
    select({QStringLiteral("Probe1")});
    EXPECT_TRUE(inspector->SetPropertyText(QStringLiteral("name"), QStringLiteral("Probe2")));
    EXPECT_EQ(probe->renames, QStringList{QStringLiteral("Probe2")});
    EXPECT_EQ(probe->Name(), QStringLiteral("Probe2"));
    EXPECT_EQ(shown(QStringLiteral("Name")), QStringLiteral("Probe2"));
    EXPECT_TRUE(inspector->SetPropertyText(QStringLiteral("Name"), QStringLiteral("Probe2")));
    EXPECT_EQ(probe->renames.size(), 1) << "the same name again renames nothing";
}

TEST_F(PropertyGridTest, TypedValuesAreNotTakenForReadOnlyRows) {
    select({QStringLiteral("Memo1")});
    EXPECT_FALSE(inspector->SetPropertyText(QStringLiteral("Font"), QStringLiteral("x")));
    EXPECT_FALSE(inspector->SetPropertyText(QStringLiteral("NoSuchProperty"), QStringLiteral("1")));
    document->ClearSelection();
    EXPECT_FALSE(inspector->SetPropertyText(QStringLiteral("Left"), QStringLiteral("1")));
    EXPECT_FALSE(document->CanUndo());
}

TEST_F(PropertyGridTest, TheCurrentRowGetsTheEditorOfItsKind) {
    select({QStringLiteral("Memo1")});
    const struct {
        const char* path;
        InspectorRowEditor::Style style;
        bool dialog;
        bool readOnly;
    } cases[] = {
        {"Left", InspectorRowEditor::Style::Line, false, false},
        {"Text", InspectorRowEditor::Style::Line, true, false},
        {"WordWrap", InspectorRowEditor::Style::Check, false, false},
        {"HAlign", InspectorRowEditor::Style::List, false, false},
        {"Color", InspectorRowEditor::Style::EditableList, true, false},
        {"Font", InspectorRowEditor::Style::Line, true, true},
        {"Font.Name", InspectorRowEditor::Style::EditableList, false, false},
        {"Frame.Typ.ftLeft", InspectorRowEditor::Style::Check, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        InspectorRowEditor* editor = editRow(QString::fromUtf8(c.path));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->EditorStyle(), c.style);
        EXPECT_EQ(editor->DialogButton() != nullptr, c.dialog);
        if (editor->LineEdit()) {
            EXPECT_EQ(editor->LineEdit()->isReadOnly(), c.readOnly);
        }
    }
    QComboBox* keys = editRow(QStringLiteral("HAlign"))->ComboBox();
    EXPECT_FALSE(keys->isEditable());
    EXPECT_EQ(keys->count(), 4);
    EXPECT_EQ(keys->currentText(), QStringLiteral("haRight"));
    QComboBox* colours = editRow(QStringLiteral("Color"))->ComboBox();
    EXPECT_GE(colours->findText(QStringLiteral("clNone")), 0);
    EXPECT_GE(colours->findText(QStringLiteral("red")), 0);
}

TEST_F(PropertyGridTest, TypingIntoTheRowAndPressingEnterAppliesTheValue) {
    select({QStringLiteral("Memo1")});
    QLineEdit* line = editRow(QStringLiteral("Left"))->LineEdit();
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("33"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("Left")), QStringLiteral("33"));
    EXPECT_EQ(shown(QStringLiteral("Left")), QStringLiteral("33"));
    EXPECT_EQ(document->UndoStack().count(), 1);
}

TEST_F(PropertyGridTest, KeysTypedOnTheGridGoToTheCurrentRowsEditor) {
    select({QStringLiteral("Memo1")});
    editRow(QStringLiteral("Top"));
    QTest::keyClicks(&inspector->Grid(), QStringLiteral("7"));
    QLineEdit* line = editRow(QStringLiteral("Top"))->LineEdit();
    EXPECT_EQ(line->text(), QStringLiteral("7"));
    QTest::keyClicks(line, QStringLiteral("5"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("Top")), QStringLiteral("75"));
}

TEST_F(PropertyGridTest, CancelledOrEscapedTypingIsDropped) {
    select({QStringLiteral("Memo1")});
    QLineEdit* line = editRow(QStringLiteral("Left"))->LineEdit();
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("44"));
    inspector->CancelEdit();
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("Left")), QStringLiteral("10"));
    EXPECT_EQ(shown(QStringLiteral("Left")), QStringLiteral("10"));

    line = editRow(QStringLiteral("Left"))->LineEdit();
    EXPECT_EQ(line->text(), QStringLiteral("10")) << "the typed text is gone";
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("55"));
    QTest::keyClick(line, Qt::Key_Escape);
    QTest::keyClick(editRow(QStringLiteral("Left"))->LineEdit(), Qt::Key_Return);
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("Left")), QStringLiteral("10"));
    EXPECT_FALSE(document->CanUndo());
}

TEST_F(PropertyGridTest, TypedTextIsAppliedWhenAnotherRowIsPicked) {
    select({QStringLiteral("Memo1")});
    QLineEdit* line = editRow(QStringLiteral("Left"))->LineEdit();
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("21"));
    editRow(QStringLiteral("Top"));
    QTest::qWait(20);
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("Left")), QStringLiteral("21"));
    EXPECT_EQ(document->UndoStack().count(), 1);
}

TEST_F(PropertyGridTest, TypedTextGoesToTheObjectItWasTypedForWhenTheSelectionMovesOn) {
    select({QStringLiteral("Memo1")});
    QLineEdit* line = editRow(QStringLiteral("Left"))->LineEdit();
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("61"));

    select({QStringLiteral("Memo2")});
    QTest::qWait(20);
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("Left")), QStringLiteral("61"));
    EXPECT_EQ(stored(QStringLiteral("Memo2"), QStringLiteral("Left")), QStringLiteral("70"));
    EXPECT_EQ(shown(QStringLiteral("Name")), QStringLiteral("Memo2"));
}

TEST_F(PropertyGridTest, PickersSetEnumerationsBooleansAndFlags) {
    select({QStringLiteral("Memo1")});
    // Enumeration: the next key of the list.
    QTest::keyClick(editRow(QStringLiteral("HAlign"))->ComboBox(), Qt::Key_Down);
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("HAlign")), QStringLiteral("haCenter"));

    // Boolean: the check box.
    QCheckBox* check = editRow(QStringLiteral("WordWrap"))->CheckBox();
    ASSERT_TRUE(check->isChecked());
    check->click();
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("WordWrap")), QStringLiteral("False"));

    // Flags: one member row per key.
    editRow(QStringLiteral("Frame.Typ.ftTop"))->CheckBox()->click();
    editRow(QStringLiteral("Frame.Typ.ftLeft"))->CheckBox()->click();
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("Frame.Typ")), QStringLiteral("ftLeft|ftTop"));
    EXPECT_EQ(shown(QStringLiteral("Frame.Typ")), QStringLiteral("ftLeft|ftTop"));
    editRow(QStringLiteral("Frame.Typ.ftTop"))->CheckBox()->click();
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("Frame.Typ")), QStringLiteral("ftLeft"));

    // Colour: a named colour from the list.
    QComboBox* colours = editRow(QStringLiteral("Color"))->ComboBox();
    colours->setCurrentIndex(colours->findText(QStringLiteral("red")));
    emit colours->activated(colours->currentIndex());
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("Color")), QStringLiteral("#ff0000"));

    EXPECT_EQ(document->UndoStack().count(), 6);
    while (document->CanUndo()) document->Undo();
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("HAlign")), QStringLiteral("haRight"));
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("WordWrap")), QStringLiteral("True"));
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("Frame.Typ")), QString());
}

TEST_F(PropertyGridTest, GroupsStayOpenAcrossChanges) {
    select({QStringLiteral("Memo1")});
    row(QStringLiteral("Font"))->setExpanded(true);
    ASSERT_TRUE(inspector->SetPropertyText(QStringLiteral("Font.Size"), QStringLiteral("20")));
    EXPECT_TRUE(row(QStringLiteral("Font"))->isExpanded());
    EXPECT_EQ(shown(QStringLiteral("Font")), QStringLiteral("宋体, 20"));
    EXPECT_FALSE(row(QStringLiteral("Frame"))->isExpanded());
}

TEST_F(PropertyGridTest, TheGridFollowsUndoWithoutHoldingOnToOldObjects) {
    select({QStringLiteral("Memo1")});
    ASSERT_TRUE(inspector->SetPropertyText(QStringLiteral("Left"), QStringLiteral("77")));
    document->Undo();
    if (document->Selection().isEmpty()) select({QStringLiteral("Memo1")});
    EXPECT_EQ(shown(QStringLiteral("Left")), QStringLiteral("10"));
    EXPECT_TRUE(inspector->SetPropertyText(QStringLiteral("Left"), QStringLiteral("5")));
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("Left")), QStringLiteral("5"));
}

} // namespace
} // namespace jx::test
