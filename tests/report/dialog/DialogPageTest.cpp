// Dialog pages of templates, answered as a user would: their values reach
// the prepared memos through the script; Cancel, Esc or the close button end
// the preparation without pages and without a failure.
#include "DialogAnswers.h"
#include "DialogTestSupport.h"
#include "PreparedTexts.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/dialog/DialogDesignPicture.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/dialog/TfrxTextControls.h"
#include "report/engine/prepare/TfrxEngine.h"
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

class DialogPages : public ::testing::Test {
protected:
    // Prepares, answering the forms; the test fails on a form left open.
    bool prepare(std::deque<DialogAnswers::Action> actions) {
        DialogAnswers answers(std::move(actions));
        const bool prepared = report.PrepareReport();
        titles = answers.titles();
        EXPECT_TRUE(answers.allUsed()) << "forms answered: " << titles.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        return prepared;
    }

    TfrxReport report{nullptr};
    QStringList titles;
};

TEST_F(DialogPages, WhatTheUserEntersReachesTheMemosThroughTheScript) {
    report.LoadFromFile(fixture(QStringLiteral("order.fr3")));
    QString shownCity, labelBefore, labelAfter;
    QRect shownEdit;
    const bool prepared = prepare({[&](QWidget& form) {
        // OnShow chose the second city before the form came up; a change
        // made by the script fires no OnChange.
        shownCity = control<QComboBox>(form, "ComboBox1").currentText();
        labelBefore = control<QLabel>(form, "Label1").text();
        shownEdit = control<QLineEdit>(form, "Edit1").geometry();
        DialogAnswers::Type(&control<QLineEdit>(form, "Edit1"), QStringLiteral("张三"));
        control<QComboBox>(form, "ComboBox1").setCurrentIndex(2);
        labelAfter = control<QLabel>(form, "Label1").text();  // the user's choice does
        QTest::mouseClick(&control<QCheckBox>(form, "CheckBox1"), Qt::LeftButton, {}, QPoint(5, 8));
        control<QDateEdit>(form, "DateEdit1").setDate(QDate(2025, 3, 8));
        control<QRadioButton>(form, "RadioButton2").click();
        control<QPlainTextEdit>(form, "NoteBox").setPlainText(QStringLiteral("放门口"));
        click(form, "BtnOk");
    }});

    ASSERT_TRUE(prepared);
    EXPECT_EQ(titles, QStringList{QStringLiteral("打印条件")});
    EXPECT_EQ(shownCity, QStringLiteral("上海"));
    EXPECT_EQ(labelBefore, QStringLiteral("姓名"));
    EXPECT_EQ(labelAfter, QStringLiteral("广州"));
    EXPECT_EQ(shownEdit, QRect(100, 12, 200, 21));  // screen pixels as stored
    // The dialog page is not printed: the report page alone.
    EXPECT_EQ(report.PreviewPages().Count(), 1);
    EXPECT_EQ(textsOf(report, QStringLiteral("NameMemo")), QStringList{QStringLiteral("姓名：张三")});
    EXPECT_EQ(textsOf(report, QStringLiteral("CityMemo")), QStringList{QStringLiteral("广州/2")});
    EXPECT_EQ(textsOf(report, QStringLiteral("FlagMemo")), QStringList{QStringLiteral("要发票")});
    EXPECT_EQ(textsOf(report, QStringLiteral("DateMemo")), QStringList{QStringLiteral("2025-03-08")});
    EXPECT_EQ(textsOf(report, QStringLiteral("NoteMemo")), QStringList{QStringLiteral("放门口\r\n|True")});
    auto* page = qobject_cast<TfrxDialogPage*>(report.FindObject(QStringLiteral("DialogPage1")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ModalResult(), frxdlg::mrOk);
}

// An OnClick that takes the button's result back keeps the form open; what
// the script writes into a control shows at once.
TEST_F(DialogPages, AnEventCanKeepTheFormOpenAndWriteIntoIt) {
    report.LoadFromFile(fixture(QStringLiteral("order.fr3")));
    QString hint;
    bool stayedOpen = false;
    const bool prepared = prepare({[&](QWidget& form) {
        click(form, "BtnOk");  // no name yet
        QTest::qWait(20);      // the close would come from the event loop
        stayedOpen = form.isVisible();
        hint = control<QLabel>(form, "Label1").text();
        DialogAnswers::Type(&control<QLineEdit>(form, "Edit1"), QStringLiteral("李四"));
        QTest::keyClick(&control<QLineEdit>(form, "Edit1"), Qt::Key_Return);  // the Default button
    }});

    ASSERT_TRUE(prepared);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(hint, QStringLiteral("请输入姓名"));
    EXPECT_EQ(textsOf(report, QStringLiteral("NameMemo")), QStringList{QStringLiteral("姓名：李四")});
}

// What the script sets before the form comes up is what the form shows;
// untouched, it reaches the memos as it was set.
TEST_F(DialogPages, TheScriptFillsTheFormBeforeItComesUp) {
    report.LoadFromFile(fixture(QStringLiteral("order.fr3")));
    ASSERT_TRUE(report.ScriptText.contains(QStringLiteral("begin\r\n\r\nend.")));
    report.ScriptText.replace(QStringLiteral("begin\r\n\r\nend."), QStringLiteral(R"(begin
  Edit1.Text := '预填';
  CheckBox1.Checked := True;
  DateEdit1.Date := EncodeDate(2024, 2, 29);
  NoteBox.Text := '第一行' + Chr(13) + Chr(10) + '第二行';
  RadioButton2.Checked := True;
end.)"));
    QString edit, note;
    QDate date;
    bool checked = false, firstRadio = true, secondRadio = false;
    const bool prepared = prepare({[&](QWidget& form) {
        edit = control<QLineEdit>(form, "Edit1").text();
        checked = control<QCheckBox>(form, "CheckBox1").isChecked();
        date = control<QDateEdit>(form, "DateEdit1").date();
        note = control<QPlainTextEdit>(form, "NoteBox").toPlainText();
        firstRadio = control<QRadioButton>(form, "RadioButton1").isChecked();
        secondRadio = control<QRadioButton>(form, "RadioButton2").isChecked();
        click(form, "BtnOk");
    }});

    ASSERT_TRUE(prepared);
    EXPECT_EQ(edit, QStringLiteral("预填"));
    EXPECT_TRUE(checked);
    EXPECT_EQ(date, QDate(2024, 2, 29));
    EXPECT_EQ(note, QStringLiteral("第一行\n第二行"));
    EXPECT_FALSE(firstRadio);  // radio buttons of one group box exclude each other
    EXPECT_TRUE(secondRadio);
    EXPECT_EQ(textsOf(report, QStringLiteral("NameMemo")), QStringList{QStringLiteral("姓名：预填")});
    EXPECT_EQ(textsOf(report, QStringLiteral("FlagMemo")), QStringList{QStringLiteral("要发票")});
    EXPECT_EQ(textsOf(report, QStringLiteral("DateMemo")), QStringList{QStringLiteral("2024-02-29")});
    EXPECT_EQ(textsOf(report, QStringLiteral("NoteMemo")), QStringList{QStringLiteral("第一行\r\n第二行\r\n|True")});
}

// The designer may draw the page while its form is open (the designer's
// preview): the controls stay with the form the user answers.
TEST_F(DialogPages, APictureOfTheOpenPageLeavesTheFormAlone) {
    report.LoadFromFile(fixture(QStringLiteral("order.fr3")));
    auto* page = qobject_cast<TfrxDialogPage*>(report.FindObject(QStringLiteral("DialogPage1")));
    auto* edit = qobject_cast<TfrxEditControl*>(report.FindObject(QStringLiteral("Edit1")));
    ASSERT_TRUE(page && edit);
    QWidget* followed = nullptr;
    QLineEdit* shown = nullptr;
    const bool prepared = prepare({[&](QWidget& form) {
        QImage image(engine::DialogDesignSize(*page), QImage::Format_ARGB32);
        QPainter painter(&image);
        engine::PaintDialogDesign(painter, *page, 1.0);
        painter.end();
        followed = edit->Widget();
        shown = &control<QLineEdit>(form, "Edit1");
        DialogAnswers::Type(shown, QStringLiteral("赵六"));
        click(form, "BtnOk");
    }});

    ASSERT_TRUE(prepared);
    EXPECT_EQ(followed, shown);
    EXPECT_EQ(textsOf(report, QStringLiteral("NameMemo")), QStringList{QStringLiteral("姓名：赵六")});
}

struct Ending {
    const char* name;
    std::function<void(QWidget&)> act;
};

class DialogCancel : public DialogPages, public ::testing::WithParamInterface<Ending> {};

TEST_P(DialogCancel, EndsThePreparationWithoutPagesOrFailure) {
    report.LoadFromFile(fixture(QStringLiteral("order.fr3")));
    bool prepared = true;
    EXPECT_NO_THROW(prepared = prepare({[&](QWidget& form) {
                        DialogAnswers::Type(&control<QLineEdit>(form, "Edit1"), QStringLiteral("王五"));
                        GetParam().act(form);
                    }}));
    EXPECT_FALSE(prepared);
    EXPECT_EQ(report.PreviewPages().Count(), 0);
    auto* page = qobject_cast<TfrxDialogPage*>(report.FindObject(QStringLiteral("DialogPage1")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ModalResult(), frxdlg::mrCancel);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DialogCancel,
    ::testing::Values(Ending{"CancelButton", [](QWidget& form) { click(form, "BtnCancel"); }},
                      Ending{"Escape", [](QWidget& form) { QTest::keyClick(&form, Qt::Key_Escape); }},
                      Ending{"CloseButton", [](QWidget& form) { form.close(); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// Visible pages with controls come up in page order; a result other than
// mrCancel goes on, and the script reads which one it was.
TEST_F(DialogPages, SeveralPagesComeUpInOrder) {
    report.LoadFromFile(fixture(QStringLiteral("steps.fr3")));
    const QDate before = QDate::currentDate();
    QDate due;
    const bool prepared = prepare({
        [](QWidget& form) {
            control<QLineEdit>(form, "StepEdit").setText(QStringLiteral("二"));
            control<QListWidget>(form, "StepList").setCurrentRow(1);
            click(form, "BtnNext");
        },
        [&](QWidget& form) {
            due = control<QDateEdit>(form, "DueDate").date();
            click(form, "BtnSkip");
        },
    });

    ASSERT_TRUE(prepared);
    // A date field without a date of its own shows today.
    EXPECT_TRUE(due >= before && due <= QDate::currentDate()) << due.toString().toStdString();
    // The hidden page and the page without controls are not shown.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("第一步"), QStringLiteral("第二步")}));
    EXPECT_EQ(textsOf(report, QStringLiteral("StepMemo")), QStringList{QStringLiteral("二/7")});
    // What was chosen stays when the form is gone.
    EXPECT_EQ(textsOf(report, QStringLiteral("ListMemo")), QStringList{QStringLiteral("乙/1")});
}

// A button or a picture button of the Cancel kind (which stores no result
// of its own) ends it on the first page.
TEST_F(DialogPages, CancelOnTheFirstPageShowsNoFurtherPage) {
    for (const char* button : {"BtnStop", "BitBtnStop"}) {
        SCOPED_TRACE(button);
        report.LoadFromFile(fixture(QStringLiteral("steps.fr3")));
        QString caption;
        EXPECT_FALSE(prepare({[&](QWidget& form) {
            caption = control<QPushButton>(form, button).text();
            click(form, button);
        }}));
        EXPECT_EQ(caption, QStringLiteral("取消"));
        EXPECT_EQ(titles, QStringList{QStringLiteral("第一步")});
        EXPECT_EQ(report.PreviewPages().Count(), 0);
    }
}

// A page left out of the automatic run comes up when the script asks for it.
TEST_F(DialogPages, TheScriptCanShowAPageItself) {
    report.LoadFromFile(fixture(QStringLiteral("steps.fr3")));
    ASSERT_TRUE(report.ScriptText.contains(QStringLiteral("begin\r\nend.")));
    report.ScriptText.replace(QStringLiteral("begin\r\nend."),
                              QStringLiteral("begin\r\n  if DialogPage2.ShowModal() = mrOk then StepEdit.Text := '三';\r\nend."));
    const bool prepared = prepare({
        [](QWidget& form) { click(form, "BtnHidden"); },
        [](QWidget& form) {
            EXPECT_EQ(control<QLineEdit>(form, "StepEdit").text(), QStringLiteral("三"));
            click(form, "BtnNext");
        },
        [](QWidget& form) { click(form, "BtnSkip"); },
    });

    ASSERT_TRUE(prepared);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("不显示"), QStringLiteral("第一步"), QStringLiteral("第二步")}));
    EXPECT_EQ(textsOf(report, QStringLiteral("StepMemo")), QStringList{QStringLiteral("三/7")});
}

// A script failure in an event closes the form and fails the preparation
// with the script's message, as failures of the report's script do.
TEST_F(DialogPages, AFailingEventClosesTheFormWithItsError) {
    report.LoadFromFile(fixture(QStringLiteral("steps.fr3")));
    DialogAnswers answers({[](QWidget& form) { click(form, "BtnNext"); }, [](QWidget& form) { click(form, "BtnFail"); }});
    try {
        report.PrepareReport();
        ADD_FAILURE() << "the preparation went on";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("十"))) << e.message().toStdString();
    }
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(report.PreviewPages().Count(), 0);
}

// Programs that prepare without asking anyone answer the pages themselves.
TEST_F(DialogPages, TheEngineCanAnswerThePagesInPlaceOfTheUser) {
    report.LoadFromFile(fixture(QStringLiteral("steps.fr3")));
    QStringList asked;
    report.Engine().OnRunDialog = [&](TfrxDialogPage& page) {
        asked << page.Name();
        page.SetModalResult(frxdlg::mrOk);
    };
    ASSERT_TRUE(report.PrepareReport());
    EXPECT_EQ(asked, (QStringList{QStringLiteral("DialogPage1"), QStringLiteral("DialogPage4")}));
    EXPECT_EQ(textsOf(report, QStringLiteral("StepMemo")), QStringList{QStringLiteral("一/1")});
}

// Such a program also answers a page the script shows itself: no form comes
// up that nobody would close.
TEST_F(DialogPages, TheEngineAlsoAnswersAPageTheScriptShows) {
    report.LoadFromFile(fixture(QStringLiteral("steps.fr3")));
    report.ScriptText.replace(QStringLiteral("begin\r\nend."),
                              QStringLiteral("begin\r\n  if DialogPage2.ShowModal() = mrOk then StepEdit.Text := '三';\r\nend."));
    QStringList asked;
    report.Engine().OnRunDialog = [&](TfrxDialogPage& page) {
        asked << page.Name();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        page.SetModalResult(frxdlg::mrOk);
    };
    ASSERT_TRUE(report.PrepareReport());
    EXPECT_EQ(asked, (QStringList{QStringLiteral("DialogPage2"), QStringLiteral("DialogPage1"), QStringLiteral("DialogPage4")}));
    EXPECT_EQ(textsOf(report, QStringLiteral("StepMemo")), QStringList{QStringLiteral("三/1")});
}

} // namespace
} // namespace jx::test
