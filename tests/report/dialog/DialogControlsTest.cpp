// The less common controls of dialog pages: masked edits, check-list
// boxes, pictures and speed buttons, answered as a user would; their values
// reach the prepared memos through the script, and Cancel still prints
// nothing.
#include "DialogAnswers.h"
#include "DialogTestSupport.h"
#include "PreparedTexts.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/dialog/EditMask.h"
#include "report/engine/dialog/TfrxImageControl.h"
#include "report/engine/dialog/TfrxListControls.h"
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

// Types into a masked field from its first place, as after a click there.
void typeFresh(QLineEdit& edit, const QString& text) {
    edit.clear();
    edit.setCursorPosition(0);
    DialogAnswers::Type(&edit, text);
}

class DialogControls : public ::testing::Test {
protected:
    void SetUp() override { report.LoadFromFile(fixture(QStringLiteral("controls.fr3"))); }

    bool prepare(std::deque<DialogAnswers::Action> actions) {
        DialogAnswers answers(std::move(actions));
        const bool prepared = report.PrepareReport();
        EXPECT_TRUE(answers.allUsed()) << "forms answered: " << answers.titles().join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        return prepared;
    }

    TfrxReport report{nullptr};
};

TEST_F(DialogControls, WhatTheUserEntersReachesTheMemos) {
    QString dateShown;
    bool scriptCheckShown = false;
    QColor picture;
    const bool prepared = prepare({[&](QWidget& form) {
        typeFresh(control<QLineEdit>(form, "PhoneEdit"), QStringLiteral("5551234"));
        auto& date = control<QLineEdit>(form, "DateMask");
        dateShown = date.displayText();
        typeFresh(date, QStringLiteral("1231"));  // the year left open
        // OnShow checked the third fruit; the user checks the first.
        auto& fruits = control<QListWidget>(form, "Fruits");
        scriptCheckShown = fruits.item(2)->checkState() == Qt::Checked;
        fruits.item(0)->setCheckState(Qt::Checked);
        // The picture fills the control and answers a click.
        QWidget& logo = control<QWidget>(form, "Logo");
        picture = logo.grab().toImage().pixelColor(logo.width() / 2, logo.height() / 2);
        QTest::mouseClick(&logo, Qt::LeftButton);
        // Speed buttons of a group: the last one pressed stays down.
        QTest::mouseClick(&control<QToolButton>(form, "SpeedItalic"), Qt::LeftButton);
        QTest::mouseClick(&control<QToolButton>(form, "SpeedBold"), Qt::LeftButton);
        click(form, "BtnOk");
    }});

    ASSERT_TRUE(prepared);
    EXPECT_EQ(dateShown, QStringLiteral("01/02/2025"));
    EXPECT_TRUE(scriptCheckShown);
    EXPECT_EQ(picture, QColor(Qt::red));
    // Without literals (";0"), and with them (";1") where open places are blanks.
    EXPECT_EQ(textsOf(report, QStringLiteral("PhoneMemo")), QStringList{QStringLiteral("5551234|12/31/    |")});
    EXPECT_EQ(textsOf(report, QStringLiteral("ChecksMemo")), QStringList{QStringLiteral("苹果;橙子;")});
    EXPECT_EQ(textsOf(report, QStringLiteral("ClickMemo")), QStringList{QStringLiteral("点过图像")});
    EXPECT_EQ(textsOf(report, QStringLiteral("SpeedMemo")), QStringList{QStringLiteral("True/False")});
}

// What the script sets before the form comes up shows in it, laid into the
// mask.
TEST_F(DialogControls, TheScriptFillsTheNewControls) {
    ASSERT_TRUE(report.ScriptText.contains(QStringLiteral("begin\r\n\r\nend.")));
    report.ScriptText.replace(QStringLiteral("begin\r\n\r\nend."), QStringLiteral(R"(begin
  PhoneEdit.Text := '1234567';
  Fruits.Items.Add('葡萄');
  Fruits.Checked[3] := True;
  SpeedItalic.Down := True;
end.)"));
    QString phoneShown;
    QStringList fruitsShown;
    bool lastChecked = false, italicDown = false;
    ASSERT_TRUE(prepare({[&](QWidget& form) {
        phoneShown = control<QLineEdit>(form, "PhoneEdit").displayText();
        auto& fruits = control<QListWidget>(form, "Fruits");
        for (int i = 0; i < fruits.count(); ++i) fruitsShown << fruits.item(i)->text();
        lastChecked = fruits.item(3)->checkState() == Qt::Checked;
        italicDown = control<QToolButton>(form, "SpeedItalic").isChecked();
        click(form, "BtnOk");
    }}));
    EXPECT_EQ(phoneShown, QStringLiteral("123-4567"));
    EXPECT_EQ(fruitsShown, (QStringList{QStringLiteral("苹果"), QStringLiteral("香蕉"), QStringLiteral("橙子"),
                                        QStringLiteral("葡萄")}));
    EXPECT_TRUE(lastChecked);
    EXPECT_TRUE(italicDown);
    EXPECT_EQ(textsOf(report, QStringLiteral("PhoneMemo")), QStringList{QStringLiteral("1234567|01/02/2025|")});
    EXPECT_EQ(textsOf(report, QStringLiteral("ChecksMemo")), QStringList{QStringLiteral("橙子;葡萄;")});
    EXPECT_EQ(textsOf(report, QStringLiteral("SpeedMemo")), QStringList{QStringLiteral("False/True")});
}

TEST_F(DialogControls, CancelPrintsNothing) {
    bool prepared = true;
    EXPECT_NO_THROW(prepared = prepare({[&](QWidget& form) {
                        typeFresh(control<QLineEdit>(form, "PhoneEdit"), QStringLiteral("5551234"));
                        control<QListWidget>(form, "Fruits").item(1)->setCheckState(Qt::Checked);
                        click(form, "BtnCancel");
                    }}));
    EXPECT_FALSE(prepared);
    EXPECT_EQ(report.PreviewPages().Count(), 0);
}

// An item the list does not have fails the script at its place, naming the
// list.
TEST_F(DialogControls, ACheckOutsideTheItemsFailsTheScript) {
    report.ScriptText.replace(QStringLiteral("begin\r\n\r\nend."), QStringLiteral("begin\r\n  Fruits.Checked[3] := True;\r\nend."));
    try {
        report.PrepareReport();
        ADD_FAILURE() << "the preparation went on";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Fruits 没有第 3 项"))) << e.message().toStdString();
    }
    EXPECT_EQ(report.PreviewPages().Count(), 0);
}

// The picture comes from the template's picture data and is kept as it was.
TEST_F(DialogControls, ThePictureIsReadFromTheTemplate) {
    auto* logo = qobject_cast<TfrxImageControl*>(report.FindObject(QStringLiteral("Logo")));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Image().size(), QSize(8, 8));
    EXPECT_EQ(logo->Image().pixelColor(3, 3), QColor(Qt::red));
    EXPECT_TRUE(logo->Stretch);
}

struct MaskCase {
    const char* mask;
    const char* inputMask;  // as Qt takes it
    const char* shown;      // what the field shows
    const char* value;      // its Text
};

class EditMasks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(EditMasks, BecomeQtMasksAndValues) {
    const engine::EditMask mask = engine::ParseEditMask(QString::fromUtf8(GetParam().mask));
    EXPECT_EQ(mask.inputMask, QString::fromUtf8(GetParam().inputMask));
    EXPECT_EQ(engine::EditMaskValue(mask, QString::fromUtf8(GetParam().shown)), QString::fromUtf8(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EditMasks,
    ::testing::Values(MaskCase{"", "", "abc", "abc"},
                      MaskCase{"000-0000;0;_", "999-9999;_", "555-12__", "55512  "},
                      MaskCase{"000-0000;1;_", "999-9999;_", "555-12__", "555-12  "},
                      MaskCase{"!99/99/0000;1;_", "00/00/9999;_", "12/31/____", "12/31/    "},
                      MaskCase{">LL<ll;0;*", ">AA<aa;*", "ABcd", "ABcd"},
                      MaskCase{"<>AaCc#", "!NnXx#;_", "a1-x+", "a1-x+"},
                      MaskCase{"\\N0_X;1; ", "\\N9 \\X; ", "N7 X", "N7 X"},
                      // An escaped ';' belongs to the mask, not to its settings.
                      MaskCase{"\\;00;0;_", "\\;99;_", ";12", "12"}));

} // namespace
} // namespace jx::test
