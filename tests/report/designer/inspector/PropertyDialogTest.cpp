// Dialog editors of the object inspector: the memo text editor, fonts,
// colours and string lists, confirmed and cancelled, and the memo editor
// window itself.
#include "report/engine/designer/InspectorExpressionBox.h"
#include "report/engine/designer/InspectorRowEditor.h"
#include "report/engine/designer/TfrxMemoEditorForm.h"
#include "report/engine/TfrxPictureView.h"
#include "tests/report/designer/inspector/InspectorFixture.h"
#include "tests/support/RecordingFileDialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFile>
#include <QFontDialog>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using jx::engine::TfrxMemoEditorForm;

namespace jx::test {
namespace {

using PropertyDialogTest = InspectorFixture;

TEST_F(PropertyDialogTest, TheMemoTextDialogShowsTheTextAndOkTakesTheEditedOne) {
    select({QStringLiteral("Memo1")});
    QString loaded;
    QString title;
    const auto seen = answerNextDialog<TfrxMemoEditorForm>([&](TfrxMemoEditorForm& form) {
        loaded = form.Editor().toPlainText();
        title = form.windowTitle();
        form.Editor().selectAll();
        QTest::keyClicks(&form.Editor(), QStringLiteral("Line1"));
        QTest::keyClick(&form.Editor(), Qt::Key_Return);
        form.Editor().insertPlainText(QStringLiteral("第二行"));
        form.accept();
    });
    EXPECT_TRUE(inspector->EditProperty(QStringLiteral("Text")));
    EXPECT_TRUE(*seen);
    EXPECT_EQ(loaded, QStringLiteral("Hello"));
    EXPECT_EQ(title, QStringLiteral("编辑文本"));
    EXPECT_EQ(object<TfrxMemoView>(QStringLiteral("Memo1"))->Text(), QStringLiteral("Line1\r\n第二行"));
    EXPECT_EQ(document->UndoStack().count(), 1);
    document->Undo();
    EXPECT_EQ(object<TfrxMemoView>(QStringLiteral("Memo1"))->Text(), QStringLiteral("Hello"));
}

TEST_F(PropertyDialogTest, TheMemoTextDialogCancelledChangesNothing) {
    select({QStringLiteral("Memo1")});
    const auto seen = answerNextDialog<TfrxMemoEditorForm>([](TfrxMemoEditorForm& form) {
        form.SetText(QStringLiteral("dropped"));
        // The "取消" button.
        for (QPushButton* button : form.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("取消")) button->click();
    });
    EXPECT_FALSE(inspector->EditProperty(QStringLiteral("Text")));
    EXPECT_TRUE(*seen);
    EXPECT_EQ(object<TfrxMemoView>(QStringLiteral("Memo1"))->Text(), QStringLiteral("Hello"));
    EXPECT_FALSE(document->CanUndo());
    EXPECT_FALSE(report.Modified);
}

TEST_F(PropertyDialogTest, TheRowsDialogButtonOpensTheEditor) {
    select({QStringLiteral("Memo1")});
    QTreeWidgetItem* item = row(QStringLiteral("Text"));
    inspector->Grid().setCurrentItem(item);
    auto* editor = qobject_cast<engine::InspectorRowEditor*>(inspector->Grid().itemWidget(item, 1));
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->DialogButton(), nullptr);
    const auto seen = answerNextDialog<TfrxMemoEditorForm>([](TfrxMemoEditorForm& form) {
        form.SetText(QStringLiteral("from the button"));
        for (QPushButton* button : form.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("确定")) button->click();
    });
    editor->DialogButton()->click();
    EXPECT_TRUE(*seen);
    EXPECT_EQ(object<TfrxMemoView>(QStringLiteral("Memo1"))->Text(), QStringLiteral("from the button"));
    EXPECT_EQ(shown(QStringLiteral("Text")), QStringLiteral("from the button"));
}

TEST_F(PropertyDialogTest, TheFontDialogSetsNameSizeAndStyleOfEverySelectedMemo) {
    select({QStringLiteral("Memo1"), QStringLiteral("Memo2")});
    // A family that has a bold face, or the dialog would drop the style.
    QString family = QStringLiteral("WenQuanYi Micro Hei");
    for (const QString& installed : QFontDatabase::families())
        if (QFontDatabase::styles(installed).contains(QStringLiteral("Bold"))) {
            family = installed;
            break;
        }
    QFont initial;
    const auto seen = answerNextDialog<QFontDialog>([&](QFontDialog& dialog) {
        initial = dialog.currentFont();
        QFont font(family);
        font.setPointSizeF(15);
        font.setBold(true);
        dialog.setCurrentFont(font);
        dialog.accept();
    });
    EXPECT_TRUE(inspector->EditProperty(QStringLiteral("Font")));
    EXPECT_TRUE(*seen);
    EXPECT_DOUBLE_EQ(initial.pointSizeF(), 12) << "the dialog starts with the first memo's font";
    for (const char* name : {"Memo1", "Memo2"}) {
        SCOPED_TRACE(name);
        const auto* memo = object<TfrxMemoView>(QString::fromLatin1(name));
        EXPECT_EQ(memo->Font.Size, 15);
        EXPECT_EQ(memo->Font.Style, frx::TfrxFontStyles(frx::fsBold));
        EXPECT_FALSE(memo->Font.Name.isEmpty());
    }
    EXPECT_EQ(shown(QStringLiteral("Font.Size")), QStringLiteral("15"));
    EXPECT_EQ(document->UndoStack().count(), 1);
}

TEST_F(PropertyDialogTest, TheFontDialogConfirmedUnchangedKeepsTheTemplatesWindowsFamilyAndStyle) {
    // Windows families are no installed faces here, and the Ming family that
    // stands in for 宋体 has no bold face: the dialog shows other values.
    struct Font {
        const char* name;
        frx::TfrxFontStyles style;
    };
    for (const Font& f : {Font{"宋体", frx::fsBold}, Font{"Arial", frx::fsItalic}, Font{"黑体", {}}}) {
        const QString name = QString::fromUtf8(f.name);
        SCOPED_TRACE(name.toStdString());
        auto* memo = object<TfrxMemoView>(QStringLiteral("Memo1"));
        memo->Font.Name = name;
        memo->Font.Size = 10.5;
        memo->Font.Style = f.style;
        select({QStringLiteral("Memo1")});
        const auto seen = answerNextDialog<QFontDialog>([](QFontDialog& dialog) { dialog.accept(); });
        inspector->EditProperty(QStringLiteral("Font"));
        EXPECT_TRUE(*seen);
        memo = object<TfrxMemoView>(QStringLiteral("Memo1"));
        EXPECT_EQ(memo->Font.Name, name);
        EXPECT_EQ(memo->Font.Style, f.style);
        EXPECT_DOUBLE_EQ(memo->Font.Size, 10.5);
    }
    // A family the user picks is taken.
    const auto seen = answerNextDialog<QFontDialog>([](QFontDialog& dialog) {
        dialog.setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 12));
        dialog.accept();
    });
    EXPECT_TRUE(inspector->EditProperty(QStringLiteral("Font")));
    EXPECT_TRUE(*seen);
    EXPECT_EQ(object<TfrxMemoView>(QStringLiteral("Memo1"))->Font.Name, QStringLiteral("DejaVu Serif"));
}

TEST_F(PropertyDialogTest, TheColourDialogConfirmedAndCancelled) {
    select({QStringLiteral("Memo1")});
    answerNextDialog<QColorDialog>([](QColorDialog& dialog) {
        dialog.setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog.accept();
    });
    EXPECT_TRUE(inspector->EditProperty(QStringLiteral("Color")));
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("Color")), QStringLiteral("#123456"));

    answerNextDialog<QColorDialog>([](QColorDialog& dialog) {
        dialog.setCurrentColor(Qt::green);
        dialog.reject();
    });
    EXPECT_FALSE(inspector->EditProperty(QStringLiteral("Color")));
    EXPECT_EQ(stored(QStringLiteral("Memo1"), QStringLiteral("Color")), QStringLiteral("#123456"));
    EXPECT_EQ(document->UndoStack().count(), 1);
}

TEST_F(PropertyDialogTest, StringListsAreEditedAsLinesInTheMemoEditor) {
    select({QStringLiteral("Users")});
    EXPECT_EQ(shown(QStringLiteral("Fields")), QStringLiteral("(TStrings)"));
    EXPECT_FALSE(inspector->SetPropertyText(QStringLiteral("Fields"), QStringLiteral("typed"))) << "read-only row";
    QString loaded;
    answerNextDialog<TfrxMemoEditorForm>([&](TfrxMemoEditorForm& form) {
        loaded = form.Text();
        form.SetText(QStringLiteral("Code\nName\nCity"));
        form.accept();
    });
    EXPECT_TRUE(inspector->EditProperty(QStringLiteral("fields")));
    EXPECT_EQ(loaded, QStringLiteral("Name\r\nAge"));
    EXPECT_EQ(object<TfrxUserDataSet>(QStringLiteral("Users"))->Fields,
              (QStringList{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("City")}));
}

TEST_F(PropertyDialogTest, PropertiesWithoutADialogOpenNone) {
    select({QStringLiteral("Memo1")});
    EXPECT_FALSE(inspector->EditProperty(QStringLiteral("Left")));
    EXPECT_FALSE(inspector->EditProperty(QStringLiteral("NoSuchProperty")));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PropertyDialogTest, APictureIsLoadedFromTheFileChosenInTheOpenDialog) {
    place<TfrxPictureView>(object(QStringLiteral("MasterData1")), QStringLiteral("Picture1"));
    select({QStringLiteral("Picture1")});
    EXPECT_EQ(shown(QStringLiteral("Picture")), QStringLiteral("(空)"));
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture here");
    }

    RecordedFileDialogs files;
    RecordedBoxes boxes;
    files.cancel();
    EXPECT_FALSE(inspector->EditProperty(QStringLiteral("Picture")));
    files.pick(text);
    EXPECT_FALSE(inspector->EditProperty(QStringLiteral("Picture")));
    ASSERT_EQ(boxes.shown().size(), 1u) << "a file without a picture is refused";
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("提示信息"));
    EXPECT_TRUE(object<TfrxPictureView>(QStringLiteral("Picture1"))->IsEmpty());
    EXPECT_FALSE(document->CanUndo());

    files.pick(png);
    EXPECT_TRUE(inspector->EditProperty(QStringLiteral("Picture")));
    ASSERT_EQ(files.shown().size(), 3u);
    EXPECT_EQ(files.shown()[2].mode, jx::desktop::FileDialogMode::Open);
    EXPECT_TRUE(files.shown()[2].filter.contains(QStringLiteral("*.png")));
    const auto* picture = object<TfrxPictureView>(QStringLiteral("Picture1"));
    EXPECT_EQ(picture->GraphicFormat(), QStringLiteral("PNG"));
    EXPECT_EQ(picture->Image().size(), QSize(4, 3));
    EXPECT_TRUE(shown(QStringLiteral("Picture")).startsWith(QStringLiteral("(PNG, ")));
    document->Undo();
    EXPECT_TRUE(object<TfrxPictureView>(QStringLiteral("Picture1"))->IsEmpty());
}

TEST_F(PropertyDialogTest, TextsOfSeveralLinesShowInOneRowAndAreEditedInTheDialog) {
    object<TfrxMemoView>(QStringLiteral("Memo1"))->SetText(QStringLiteral("One\r\nTwo"));
    select({QStringLiteral("Memo1")});
    EXPECT_EQ(shown(QStringLiteral("Text")), QStringLiteral("One\u21B5Two"));
    QTreeWidgetItem* item = row(QStringLiteral("Text"));
    inspector->Grid().setCurrentItem(item);
    auto* editor = qobject_cast<engine::InspectorRowEditor*>(inspector->Grid().itemWidget(item, 1));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->LineEdit()->isReadOnly()) << "one line cannot hold the text";
    EXPECT_NE(editor->DialogButton(), nullptr);
    QString loaded;
    answerNextDialog<TfrxMemoEditorForm>([&](TfrxMemoEditorForm& form) {
        loaded = form.Editor().toPlainText();
        form.reject();
    });
    editor->DialogButton()->click();
    EXPECT_EQ(loaded, QStringLiteral("One\nTwo"));
}

// --- the memo editor window ----------------------------------------------------

TEST_F(PropertyDialogTest, TheMemoEditorLoadsItsMemoWhenShownAndKeepsWindowsLineBreaks) {
    TfrxMemoView memo;
    memo.SetText(QStringLiteral("A\r\nB"));
    TfrxMemoEditorForm form;
    form.SetMemoView(&memo);
    EXPECT_EQ(form.MemoView(), &memo);
    QStringList buttons;
    for (QPushButton* button : form.findChildren<QPushButton*>()) buttons << button->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("确定")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("取消")));

    QString atShow;
    answerNextDialog<TfrxMemoEditorForm>([&](TfrxMemoEditorForm& shown) {
        atShow = shown.Editor().toPlainText();
        shown.Editor().moveCursor(QTextCursor::End);
        QTest::keyClick(&shown.Editor(), Qt::Key_Return);
        QTest::keyClicks(&shown.Editor(), QStringLiteral("C"));
        shown.accept();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(atShow, QStringLiteral("A\nB"));
    EXPECT_EQ(form.Text(), QStringLiteral("A\r\nB\r\nC"));
    EXPECT_EQ(memo.Text(), QStringLiteral("A\r\nB")) << "the form leaves the memo to its caller";
}

TEST_F(PropertyDialogTest, TheMemoEditorInsertsFieldExpressionsOfTheReportsDataSets) {
    auto* memo = object<TfrxMemoView>(QStringLiteral("Memo1"));
    TfrxMemoEditorForm form;
    form.SetMemoView(memo);
    QStringList offered;
    answerNextDialog<TfrxMemoEditorForm>([&](TfrxMemoEditorForm& shown) {
        auto* box = shown.findChild<engine::InspectorExpressionBox*>();
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < box->Fields().count(); ++i) offered << box->Fields().itemText(i);
        shown.Editor().moveCursor(QTextCursor::End);
        box->Fields().setCurrentIndex(1);
        box->InsertExpression();
        shown.accept();
    });
    form.exec();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("[Users.\"Name\"]"), QStringLiteral("[Users.\"Age\"]")}));
    EXPECT_EQ(form.Text(), QStringLiteral("Hello[Users.\"Age\"]"));
}

} // namespace
} // namespace jx::test
