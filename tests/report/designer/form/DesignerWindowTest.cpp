// The designer window: its caption, its File menu and tool bar as shipped,
// the commands behind them, and opening it modally on a report.
#include "platform/core/Exception.h"
#include "report/engine/TfrxDesigner.h"
#include "report/engine/TfrxPage.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/DesignerObjectToolBar.h"
#include "report/engine/designer/DesignerTexts.h"
#include "report/engine/designer/DesignerWorkspace.h"
#include "report/engine/designer/TfrxMemoEditorForm.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/output/TfrxPreviewForm.h"
#include "report/engine/dialog/TfrxButtonControls.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "tests/report/designer/form/DesignerFormFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QRadioButton>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

using jx::desktop::Answer;
using jx::engine::TfrxDesignerForm;

namespace jx::test {
namespace {

class DesignerWindow : public DesignerFormFixture {};

TEST_F(DesignerWindow, TheCaptionShowsTheTemplateNameOfTheRequest) {
    const struct {
        const char* rptname;
        QString caption;
    } cases[] = {
        {"销售单", QStringLiteral("Nerova打印 - 销售单")},
        {"", QStringLiteral("Nerova打印 - ")},
        {nullptr, QStringLiteral("Nerova打印 - ")},  // a fresh designer component has no name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rptname ? c.rptname : "(absent)");
        designer->rptName.clear();
        loadRequest(QByteArray(), c.rptname);
        auto form = openDesigner();
        EXPECT_EQ(form->windowTitle(), c.caption);
    }
}

TEST_F(DesignerWindow, TheCaptionFollowsTheNameAfterASaveAndANewReport) {
    loadRequest(smallTemplate().text());
    auto form = openDesigner();
    designer->rptName = QStringLiteral("改名后");
    form->SaveCmd->trigger();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Nerova打印 - 改名后"));

    designer->rptName = QStringLiteral("新报表");
    form->NewReportCmd->trigger();  // unmodified after the save: no question
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Nerova打印 - 新报表"));
    EXPECT_EQ(report->FindObject(QStringLiteral("Title")), nullptr);
    EXPECT_NE(report->FindObject(QStringLiteral("Page1")), nullptr);
    EXPECT_NE(report->FindObject(QStringLiteral("Data")), nullptr);
}

TEST_F(DesignerWindow, TheFileMenuHoldsItsItemsInOrderWithTheirStates) {
    loadRequest(smallTemplate().text());
    auto form = openDesigner();
    const struct {
        QAction* item;
        const char* name;
        bool visible;
    } items[] = {
        {form->NewMI, "NewMI", false},       {form->NewReportMI, "NewReportMI", false},
        {form->NewPageMI, "NewPageMI", true}, {form->NewDialogMI, "NewDialogMI", true},
        {form->SepMI1, "SepMI1", true},       {form->OpenMI, "OpenMI", false},
        {form->SaveMI, "SaveMI", true},       {form->N4, "N4", true},
        {form->SaveAsMI, "SaveAsMI", false},  {form->SepMI3, "SepMI3", true},
        {form->PreviewMI, "PreviewMI", true}, {form->PageSettingsMI, "PageSettingsMI", true},
        {form->SepMI11, "SepMI11", false},    {form->SepMI4, "SepMI4", true},
        {form->ExitMI, "ExitMI", true},
    };
    const QList<QAction*> actual = form->FileMenu->actions();
    ASSERT_EQ(actual.size(), qsizetype(std::size(items)));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(items[i].name);
        EXPECT_EQ(actual[qsizetype(i)], items[i].item);
        EXPECT_EQ(items[i].item->objectName(), QString::fromLatin1(items[i].name));
        EXPECT_EQ(items[i].item->isVisible(), items[i].visible);
    }
    for (QAction* separator : {form->SepMI1, form->SepMI3, form->SepMI11, form->SepMI4})
        EXPECT_TRUE(separator->isSeparator());

    ASSERT_NE(form->N4->menu(), nullptr);
    EXPECT_EQ(form->N4->text(), QStringLiteral("导入导出"));
    EXPECT_EQ(form->N4->menu()->actions(), (QList<QAction*>{form->N5, form->N7, form->N6}));
    EXPECT_EQ(form->N5->text(), QStringLiteral("导入报表"));
    EXPECT_TRUE(form->N7->isSeparator());
    EXPECT_EQ(form->N6->text(), QStringLiteral("导出报表"));

    // Items show their command's caption.
    EXPECT_TRUE(form->SaveMI->text().startsWith(QStringLiteral("保存")));
    EXPECT_EQ(form->NewDialogMI->text(), QStringLiteral("新建对话框"));
    EXPECT_TRUE(form->NewDialogMI->isVisible());
    EXPECT_TRUE(form->NewDialogMI->isEnabled());
}

TEST_F(DesignerWindow, HiddenItemsAndButtonsLeaveTheirCommandsWorking) {
    loadRequest(smallTemplate().text());
    designer->OpenDir = dir.filePath(QStringLiteral("templates"));
    auto form = openDesigner();

    const QList<QAction*> buttons = form->StandardTB->actions();
    for (QAction* b : {form->NewB, form->OpenB, form->SaveB, form->PreviewB}) EXPECT_TRUE(buttons.contains(b));
    EXPECT_FALSE(form->NewB->isVisible());
    EXPECT_FALSE(form->OpenB->isVisible());
    EXPECT_TRUE(form->SaveB->isVisible());
    EXPECT_TRUE(form->PreviewB->isVisible());

    for (QAction* command : {form->NewReportCmd, form->OpenCmd, form->SaveAsCmd}) {
        SCOPED_TRACE(command->objectName().toStdString());
        EXPECT_TRUE(form->actions().contains(command));
        EXPECT_TRUE(command->isEnabled());
    }
    EXPECT_EQ(form->OpenCmd->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(form->OpenDialogFilter(), QStringLiteral("报表文件 (*.rpt)|*.rpt|"));

    // Ctrl+O still opens the open dialog, filtered to ".rpt", in OpenDir.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    const auto asked = dialogs.shown();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, desktop::FileDialogMode::Open);
    EXPECT_EQ(asked[0].filter, QStringLiteral("报表文件 (*.rpt)|*.rpt|"));
    EXPECT_EQ(asked[0].directory, designer->OpenDir);
    EXPECT_NE(report->FindObject(QStringLiteral("Title")), nullptr);  // cancelled: nothing changed

    // A linked button runs its command.
    form->SaveB->trigger();
    EXPECT_EQ(requestsOf("print.modifySchema").size(), 1u);
}

TEST_F(DesignerWindow, RestrictionsDisableTheirCommands) {
    loadRequest(smallTemplate().text());
    designer->Restrictions =
        drDontLoadReport | drDontSaveReport | drDontPreviewReport | drDontCreateReportPage | drDontCreateDialogPage;
    auto form = openDesigner();
    for (QAction* command :
         {form->OpenCmd, form->SaveCmd, form->SaveAsCmd, form->PreviewCmd, form->NewPageCmd, form->NewDialogCmd}) {
        SCOPED_TRACE(command->objectName().toStdString());
        EXPECT_FALSE(command->isEnabled());
    }
    EXPECT_FALSE(form->SaveMI->isEnabled());
    EXPECT_FALSE(form->SaveB->isEnabled());
    form->N5Click();  // import does nothing
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DesignerWindow, TheCodeWindowIsATabBesideTheDesignSurfaceAndHoldsTheScript) {
    smallTemplate().report.ScriptText = QStringLiteral("begin\nend.");
    loadRequest(tpl.text());
    auto form = openDesigner();
    ASSERT_EQ(form->CentreTabs->count(), 2);
    EXPECT_EQ(form->CentreTabs->tabText(0), QStringLiteral("设计"));
    EXPECT_EQ(form->CentreTabs->tabText(1), QStringLiteral("代码"));
    EXPECT_EQ(form->CentreTabs->widget(1), static_cast<QWidget*>(&form->Code()));
    EXPECT_EQ(form->Code().ScriptText(), QStringLiteral("begin\nend."));
    EXPECT_FALSE(form->Modified());

    typeScript(*form, QStringLiteral("\n// 备注"));
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(report->ScriptText, QStringLiteral("begin\nend.\n// 备注"));
}

TEST_F(DesignerWindow, SelectAllSelectsTheObjectsOfTheCurrentPage) {
    loadRequest(smallTemplate().text());
    auto form = openDesigner();
    auto& document = form->Document();
    document.SetCurrentPageIndex(int(document.Pages().indexOf(qobject_cast<TfrxPage*>(report->FindObject(QStringLiteral("Page1"))))));
    EXPECT_FALSE(form->CopyCmd->isEnabled());
    form->SelectAllCmd->trigger();
    const auto selected = document.Selection();
    EXPECT_TRUE(selected.contains(report->FindObject(QStringLiteral("Title"))));
    EXPECT_TRUE(selected.contains(report->FindObject(QStringLiteral("MasterData1"))));
    EXPECT_TRUE(form->CopyCmd->isEnabled());
    EXPECT_TRUE(form->DeleteCmd->isEnabled());
}

TEST_F(DesignerWindow, DoubleClickingAMemoEditsItsTextAsOneStep) {
    loadRequest(smallTemplate().text());
    auto form = openDesigner();
    auto& document = form->Document();
    auto* page = qobject_cast<TfrxReportPage*>(report->FindObject(QStringLiteral("Page1")));
    ASSERT_NE(page, nullptr);
    document.SetCurrentPageIndex(int(document.Pages().indexOf(page)));
    auto* title = qobject_cast<TfrxMemoView*>(report->FindObject(QStringLiteral("Title")));
    ASSERT_NE(title, nullptr);
    QApplication::processEvents();

    QString offered;
    whenModalOpens([&](QWidget* modal) {
        auto* editor = qobject_cast<engine::TfrxMemoEditorForm*>(modal);
        if (!editor) return true;
        offered = editor->Text();
        editor->SetText(QStringLiteral("新标题"));
        editor->accept();
        return false;
    });
    const QPoint at = form->Workspace().CanvasPointOf(
        QPointF(page->LeftMargin + title->AbsLeft() + 1, page->TopMargin + title->AbsTop() + 1));
    QTest::mouseDClick(&form->Workspace().Canvas(), Qt::LeftButton, Qt::NoModifier, at);

    EXPECT_EQ(offered, QStringLiteral("旧标题"));
    title = qobject_cast<TfrxMemoView*>(report->FindObject(QStringLiteral("Title")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), QStringLiteral("新标题"));
    document.Undo();
    title = qobject_cast<TfrxMemoView*>(report->FindObject(QStringLiteral("Title")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), QStringLiteral("旧标题"));
}

TEST_F(DesignerWindow, PreviewShowsThePreparedTemplateWithTheScriptOfTheCodeWindow) {
    loadRequest(smallTemplate().text());
    auto form = openDesigner();
    typeScript(*form, QStringLiteral("begin\n  Title.Text := '脚本标题';\nend."));
    QString shownText;
    bool editOffered = true;
    whenModalOpens([&](QWidget* modal) {
        if (auto* preview = qobject_cast<engine::TfrxPreviewForm*>(modal)) {
            for (int p = 0; p < preview->PageCount(); ++p)
                for (const auto& o : report->PreviewPages().Page(p).Objects) shownText += o.Text + QLatin1Char('|');
            editOffered = preview->EditAction() && preview->EditAction()->isEnabled();
        }
        return true;
    });
    form->PreviewCmd->trigger();
    EXPECT_TRUE(shownText.contains(QStringLiteral("脚本标题"))) << shownText.toStdString();
    EXPECT_FALSE(editOffered);  // the designer is already open on the report
    EXPECT_TRUE(form->isVisible());

    // A script that does not compile is shown, the designer stays.
    form->Code().SetScriptText(QStringLiteral("begin\n  Title.Text := ;\nend."));
    form->PreviewCmd->trigger();
    const auto shown = boxes.shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().icon, desktop::Icon::Error);
    EXPECT_FALSE(shown.back().text.isEmpty());
}

TEST_F(DesignerWindow, PageSettingsAreOneStepWhenConfirmedAndNothingWhenCancelled) {
    loadRequest(smallTemplate().text());
    auto form = openDesigner();
    auto page = [&] { return qobject_cast<TfrxReportPage*>(report->FindObject(QStringLiteral("Page1"))); };
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        bool asked = false;
        whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            asked = dialog != nullptr;
            if (!dialog) return true;
            auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("LandscapeRB"));
            EXPECT_NE(landscape, nullptr) << "the dialog has no landscape choice";
            if (landscape) landscape->setChecked(true);
            if (confirm) dialog->accept();
            else dialog->reject();
            return false;
        });
        form->PageSettingsCmd->trigger();
        EXPECT_TRUE(asked);
        EXPECT_EQ(form->Modified(), confirm);
        EXPECT_EQ(page()->Orientation(), confirm ? frx::poLandscape : frx::poPortrait);
    }
    // One step: undo puts the page back.
    ASSERT_TRUE(form->UndoCmd->isEnabled());
    form->UndoCmd->trigger();
    EXPECT_EQ(page()->Orientation(), frx::poPortrait);
    EXPECT_FALSE(form->Modified());
}

TEST_F(DesignerWindow, NewPageAddsAReportPageAsOneStep) {
    loadRequest(smallTemplate().text());
    auto form = openDesigner();
    const qsizetype pages = report->Pages().size();
    form->NewPageMI->trigger();
    EXPECT_EQ(report->Pages().size(), pages + 1);
    EXPECT_TRUE(form->Modified());
    form->UndoCmd->trigger();
    EXPECT_EQ(report->Pages().size(), pages);
    EXPECT_FALSE(form->Modified());
    EXPECT_TRUE(boxes.shown().empty());
}

// A new dialog page comes up as the current page, its form ready for the
// dialog controls of the object tool bar.
TEST_F(DesignerWindow, NewDialogAddsADialogPageAsOneStep) {
    loadRequest(smallTemplate().text());
    auto form = openDesigner();
    const qsizetype pages = report->Pages().size();
    form->NewDialogMI->trigger();
    ASSERT_EQ(report->Pages().size(), pages + 1);
    auto* dialog = qobject_cast<TfrxDialogPage*>(report->Pages().last());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Name(), QStringLiteral("DialogPage1"));
    EXPECT_EQ(dialog->Caption, QStringLiteral("DialogPage1"));
    EXPECT_EQ(form->Document().CurrentPage(), dialog);
    EXPECT_TRUE(form->ObjectsTB->ActionFor(TfrxButtonControl::staticMetaObject)->isVisible());
    EXPECT_TRUE(form->Modified());
    form->UndoCmd->trigger();
    EXPECT_EQ(report->Pages().size(), pages);
    EXPECT_FALSE(form->Modified());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DesignerWindow, UndoingAStepAfterTypingInTheCodeWindowLeavesTheScriptModified) {
    loadRequest(smallTemplate().text());
    auto form = openDesigner();
    typeScript(*form, QStringLiteral("// 改动"));
    form->NewPageCmd->trigger();
    form->UndoCmd->trigger();
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(form->Code().ScriptText(), QStringLiteral("// 改动"));

    // Saved, the script is what an undo comes back to unmodified.
    form->SaveCmd->trigger();
    ASSERT_FALSE(form->Modified());
    form->NewPageCmd->trigger();
    form->UndoCmd->trigger();
    EXPECT_FALSE(form->Modified());
}

TEST_F(DesignerWindow, DesignReportIsModalAndOneDesignerPerReport) {
    loadRequest(smallTemplate().text());
    TfrxDesignerForm* shown = nullptr;
    QString refusal;
    whenModalOpens([&](QWidget* modal) {
        shown = qobject_cast<TfrxDesignerForm*>(modal);
        EXPECT_EQ(report->Designer(), shown);
        try {
            report->DesignReport();
        } catch (const jx::Exception& e) {
            refusal = e.message();
        }
        return true;
    });
    report->modifySchema();
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(refusal, QStringLiteral("报表已在设计器中打开"));
    EXPECT_EQ(report->Designer(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace jx::test
