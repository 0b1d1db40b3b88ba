// The designer window's room: the surface takes most of the width, the docks
// are narrow, tabbed and hideable and come back as the user left them, the
// zoom box follows the zoom and the tool bars carry pictures.
#include "tests/report/designer/form/DesignerFormFixture.h"

#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/DesignerObjectToolBar.h"
#include "report/engine/designer/DesignerWorkspace.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>
#include <QWidgetAction>

using jx::engine::TfrxDesignerForm;

namespace jx::test {
namespace {

class DesignerLayout : public DesignerFormFixture {
protected:
    void SetUp() override {
        DesignerFormFixture::SetUp();
        loadRequest(smallTemplate().text());
    }

    std::unique_ptr<TfrxDesignerForm> openAt(const QSize& size) {
        auto form = std::make_unique<TfrxDesignerForm>(*report);
        form->resize(size);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    static double surfaceShare(const TfrxDesignerForm& form) {
        return double(form.Workspace().width()) / form.width();
    }
};

TEST_F(DesignerLayout, TheSurfaceGetsAtLeastTwoThirdsOfTheWidthAndTheTreesAreTabs) {
    auto form = openAt(QSize(1100, 800));
    QTRY_COMPARE(form->width(), 1100);
    EXPECT_GE(surfaceShare(*form), 2.0 / 3.0) << form->Workspace().width();
    RecordProperty("surfaceWidth", form->Workspace().width());
    // The object and data trees share one place as tabs; the inspector is beside them.
    EXPECT_TRUE(form->tabifiedDockWidgets(form->ObjectTreeDock).contains(form->DataTreeDock));
    EXPECT_FALSE(form->tabifiedDockWidgets(form->ObjectTreeDock).contains(form->InspectorDock));
    EXPECT_TRUE(form->InspectorDock->isVisible());

    // Docks are hidden from the View menu, and the surface takes their room.
    const int before = form->Workspace().width();
    const QList<QAction*> items = form->ViewMenu->actions();
    for (QDockWidget* dock : {form->ObjectTreeDock, form->InspectorDock, form->DataTreeDock}) {
        ASSERT_TRUE(items.contains(dock->toggleViewAction())) << dock->objectName().toStdString();
        if (dock->isVisible()) dock->toggleViewAction()->trigger();
        EXPECT_FALSE(dock->isVisible());
    }
    QTRY_VERIFY(form->Workspace().width() > before + 150);
}

TEST_F(DesignerLayout, ASecondWindowStartsWithTheDockLayoutTheUserLeft) {
    {
        auto form = openAt(QSize(1100, 800));
        form->InspectorDock->toggleViewAction()->trigger();
        form->addDockWidget(Qt::LeftDockWidgetArea, form->DataTreeDock);
        form->AlignTB->toggleViewAction()->trigger();
        form->close();
    }
    auto second = openAt(QSize(1100, 800));
    EXPECT_FALSE(second->InspectorDock->isVisible());
    EXPECT_EQ(second->dockWidgetArea(second->DataTreeDock), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(second->DataTreeDock->isVisible());
    EXPECT_FALSE(second->AlignTB->isVisible());
    EXPECT_TRUE(second->ObjectTreeDock->isVisible());
}

TEST_F(DesignerLayout, TheZoomBoxFollowsTheZoomAndTakesATypedOne) {
    auto form = openAt(QSize(1100, 800));
    EXPECT_EQ(form->ZoomBox->currentText(), QStringLiteral("100%"));
    form->ZoomInCmd->trigger();
    EXPECT_DOUBLE_EQ(form->Workspace().Zoom(), 1.25);
    EXPECT_EQ(form->ZoomBox->currentText(), QStringLiteral("125%"));
    form->Workspace().SetZoom(0.5);
    EXPECT_EQ(form->ZoomBox->currentText(), QStringLiteral("50%"));
    form->ZoomBox->lineEdit()->setText(QStringLiteral("200%"));
    emit form->ZoomBox->lineEdit()->editingFinished();
    EXPECT_DOUBLE_EQ(form->Workspace().Zoom(), 2.0);
    form->ZoomBox->lineEdit()->setText(QStringLiteral("很大"));
    emit form->ZoomBox->lineEdit()->editingFinished();
    EXPECT_DOUBLE_EQ(form->Workspace().Zoom(), 2.0);
    EXPECT_EQ(form->ZoomBox->currentText(), QStringLiteral("200%"));
}

TEST_F(DesignerLayout, AlignmentToolsWorkOnSeveralSelectedViewsAsOneStep) {
    auto form = openAt(QSize(1100, 800));
    engine::DesignerDocument& document = form->Document();
    auto* title = qobject_cast<TfrxMemoView*>(report->FindObject(QStringLiteral("Title")));
    auto* memo = qobject_cast<TfrxMemoView*>(report->FindObject(QStringLiteral("Memo1")));
    ASSERT_TRUE(title && memo);
    document.Select({title});
    EXPECT_FALSE(form->AlignLeftCmd->isEnabled());
    title->SetLeft(25);
    document.Select({title, memo});
    EXPECT_TRUE(form->AlignLeftCmd->isEnabled());
    const int steps = document.UndoStack().count();
    form->AlignLeftCmd->trigger();
    EXPECT_EQ(document.UndoStack().count(), steps + 1);
    title = qobject_cast<TfrxMemoView*>(report->FindObject(QStringLiteral("Title")));
    memo = qobject_cast<TfrxMemoView*>(report->FindObject(QStringLiteral("Memo1")));
    EXPECT_DOUBLE_EQ(title->Left(), memo->Left());
    EXPECT_TRUE(form->Modified());
}

TEST_F(DesignerLayout, ToolBarsCarryPictures) {
    auto form = openAt(QSize(1100, 800));
    for (QToolBar* bar : {form->StandardTB, form->AlignTB, static_cast<QToolBar*>(form->ObjectsTB)})
        for (QAction* a : bar->actions())
            if (!a->isSeparator() && a->isVisible() && !qobject_cast<QWidgetAction*>(a))
                EXPECT_FALSE(a->icon().isNull()) << bar->objectName().toStdString() << ": " << a->text().toStdString();
    // The palette shows pictures, not words, to stay narrow.
    EXPECT_EQ(form->ObjectsTB->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_LT(form->ObjectsTB->width(), 60);
}

} // namespace
} // namespace jx::test
