// Dialog pages in the template file: loaded into their classes with the
// format's values, written back unchanged, kept through the designer, and
// their constants known to scripts.
#include "platform/core/Exception.h"
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/DesignerWorkspace.h"
#include "report/engine/dialog/DialogDesignPicture.h"
#include "report/engine/dialog/TfrxButtonControls.h"
#include "report/engine/dialog/TfrxContainerControls.h"
#include "report/engine/dialog/TfrxDateEditControl.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/dialog/TfrxListControls.h"
#include "report/engine/dialog/TfrxTextControls.h"
#include "report/engine/template/TemplateReader.h"
#include "tools/templatecheck/XmlCompare.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

QByteArray fixtureBytes(const QString& name) {
    QFile file(QDir(QStringLiteral(JX_DIALOG_FIXTURES)).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Loads the fixture into the report and answers its bytes.
QByteArray loadFixture(TfrxReport& report, const QString& name) {
    const QByteArray bytes = fixtureBytes(name);
    engine::ReadTemplate(report, bytes);
    return bytes;
}

QByteArray saved(const TfrxReport& report) {
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    report.SaveToStream(stream);
    return stream.data();
}

template <typename T>
T* objectOf(const TfrxReport& report, const char* name) {
    return qobject_cast<T*>(report.FindObject(QString::fromLatin1(name)));
}

TEST(DialogTemplate, PagesAndControlsLoadWithTheFormatsValues) {
    TfrxReport report(nullptr);
    const engine::TemplateNotes notes = engine::ReadTemplate(report, fixtureBytes(QStringLiteral("order.fr3")));
    EXPECT_TRUE(notes.unknownClasses.isEmpty()) << notes.unknownClasses.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(notes.unknownAttributes.isEmpty()) << notes.unknownAttributes.join(QLatin1Char(' ')).toStdString();

    auto* page = objectOf<TfrxDialogPage>(report, "DialogPage1");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Caption, QStringLiteral("打印条件"));
    EXPECT_EQ(page->BorderStyle, frxdlg::bsDialog);
    EXPECT_EQ(page->ClientWidth, 344);
    EXPECT_EQ(page->Font.Name, QStringLiteral("宋体"));
    EXPECT_DOUBLE_EQ(page->Font.Size, 9);  // Font.Height -12 pixels
    EXPECT_EQ(page->OnShow, QStringLiteral("DialogPage1OnShow"));

    auto* combo = objectOf<TfrxComboBoxControl>(report, "ComboBox1");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Items(), (QStringList{QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("广州")}));
    EXPECT_EQ(combo->Style, frxdlg::csDropDownList);
    EXPECT_EQ(combo->ItemIndex(), -1);
    auto* date = objectOf<TfrxDateEditControl>(report, "DateEdit1");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->Date(), 45788);
    EXPECT_EQ(date->Time(), 0.5);
    auto* ok = objectOf<TfrxButtonControl>(report, "BtnOk");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->ModalResult, frxdlg::mrOk);
    EXPECT_TRUE(ok->Default);
    EXPECT_EQ(ok->Caption(), QStringLiteral("确定"));
    // Controls inside a group box are its children, placed relative to it.
    auto* radio = objectOf<TfrxRadioButtonControl>(report, "RadioButton1");
    ASSERT_NE(radio, nullptr);
    EXPECT_TRUE(qobject_cast<TfrxGroupBoxControl*>(radio->Parent()));
    EXPECT_TRUE(radio->Checked());
    EXPECT_EQ(radio->Left, 12);
    auto* note = objectOf<TfrxMemoControl>(report, "NoteBox");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Text(), QStringLiteral("无\r\n"));
}

TEST(DialogTemplate, ALoadedTemplateIsWrittenBackUnchanged) {
    for (const char* name : {"order.fr3", "steps.fr3", "controls.fr3"}) {
        SCOPED_TRACE(name);
        TfrxReport report(nullptr);
        const QByteArray bytes = loadFixture(report, QString::fromLatin1(name));
        EXPECT_EQ(templatecheck::FirstDifference(bytes, saved(report)), QString());
    }
}

// The designer shows report pages; a dialog page goes through its edits and
// their undo as the template had it.
TEST(DialogTemplate, TheDesignerKeepsDialogPages) {
    TfrxReport report(nullptr);
    const QByteArray bytes = loadFixture(report, QStringLiteral("order.fr3"));
    engine::DesignerDocument document(report);
    auto* title = qobject_cast<TfrxBand*>(report.FindObject(QStringLiteral("ReportTitle1")));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(document.InsertObject(TfrxMemoView::staticMetaObject, title, QRectF(0, 30, 40, 6)), nullptr);
    const QByteArray edited = saved(report);
    EXPECT_TRUE(edited.contains("<TfrxComboBoxControl Name=\"ComboBox1\""));
    document.Undo();
    EXPECT_NE(objectOf<TfrxDialogPage>(report, "DialogPage1"), nullptr);
    EXPECT_EQ(templatecheck::FirstDifference(bytes, saved(report)), QString());
}

// The designer's picture of a dialog page is the form as it comes up; drawing
// it changes nothing of the template.
TEST(DialogTemplate, TheDesignerPicturesTheFormWithoutChangingIt) {
    TfrxReport report(nullptr);
    const QByteArray bytes = loadFixture(report, QStringLiteral("order.fr3"));
    auto* page = objectOf<TfrxDialogPage>(report, "DialogPage1");
    ASSERT_NE(page, nullptr);
    const QSize size = engine::DialogDesignSize(*page);
    ASSERT_EQ(size, QSize(344, 221 + 24));  // the client area below a caption bar

    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    engine::PaintDialogDesign(painter, *page, 1.0);
    painter.end();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0x2B, 0x57, 0x9A));          // caption bar
    EXPECT_EQ(image.pixelColor(5, 24 + 200), QColor(0xF0, 0xF0, 0xF0));   // the form (clBtnFace)
    EXPECT_EQ(image.pixelColor(200, 24 + 22), QColor(Qt::white));         // inside Edit1 (clWindow)
    EXPECT_EQ(engine::DialogControlRect(*objectOf<TfrxRadioButtonControl>(report, "RadioButton2")),
              QRectF(16 + 120, 24 + 118 + 20, 80, 17));

    EXPECT_EQ(objectOf<TfrxEditControl>(report, "Edit1")->Widget(), nullptr);
    EXPECT_EQ(templatecheck::FirstDifference(bytes, saved(report)), QString());
}

// In the designer the dialog page has its tab and shows its form.
TEST(DialogTemplate, TheDesignersTabShowsTheForm) {
    TfrxReport report(nullptr);
    const QByteArray bytes = loadFixture(report, QStringLiteral("order.fr3"));
    engine::DesignerDocument document(report);
    engine::DesignerWorkspace workspace(document);
    workspace.resize(1000, 1200);
    workspace.show();
    QTabBar& tabs = workspace.PageTabs();
    int tab = -1;
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.tabText(i) == QStringLiteral("DialogPage1")) tab = i;
    ASSERT_GE(tab, 0);
    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(tab).center());
    ASSERT_EQ(document.CurrentPage(), report.FindObject(QStringLiteral("DialogPage1")));

    const QImage shown = workspace.Canvas().grab().toImage();
    const QPoint origin = workspace.CanvasPointOf(QPointF(0, 0));
    EXPECT_EQ(shown.pixelColor(origin + QPoint(3, 3)), QColor(0x2B, 0x57, 0x9A));  // caption bar
    EXPECT_EQ(templatecheck::FirstDifference(bytes, saved(report)), QString());
}

// Templates compare modal results with their names.
TEST(DialogTemplate, ModalResultsAreScriptConstants) {
    TfrxReport report(nullptr);
    for (const auto& [name, value] : std::vector<std::pair<const char*, int>>{
             {"mrNone", 0}, {"mrOk", 1}, {"mrCancel", 2}, {"mrYes", 6}, {"mrNo", 7}, {"mrClose", 11}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(report.Calc(QString::fromLatin1(name)).toInt(), value);
    }
}

} // namespace
} // namespace jx::test
