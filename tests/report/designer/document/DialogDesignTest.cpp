// Dialog pages in the designer: the form drawn with its controls, which are
// selected, moved and resized with the mouse, changed in the object
// inspector and added from the object tool bar; the template saved keeps
// every change.
#include "DocumentFixture.h"

#include "platform/core/Exception.h"

#include "report/engine/designer/DesignerObjectToolBar.h"
#include "report/engine/designer/ObjectInspector.h"
#include "report/engine/designer/WorkspaceGeometry.h"
#include "report/engine/dialog/DialogDesignPicture.h"
#include "report/engine/dialog/TfrxButtonControls.h"
#include "report/engine/dialog/TfrxContainerControls.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/dialog/TfrxTextControls.h"
#include "report/engine/template/TemplateReader.h"

#include <QAction>
#include <QTreeWidget>

using namespace jx::engine;

namespace {

template <typename T>
T* placeNamed(TfrxComponent* parent, const char* name) {
    auto object = std::make_unique<T>();
    object->SetParent(parent);
    T* placed = object.release(); // owned by its parent from here on
    placed->SetName(QString::fromLatin1(name));
    return placed;
}

template <typename T>
T* placeControl(TfrxComponent* parent, const char* name, const QRect& px) {
    T* control = placeNamed<T>(parent, name);
    control->Left = px.left();
    control->Top = px.top();
    control->Width = px.width();
    control->Height = px.height();
    return control;
}

} // namespace

class DialogDesign : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        auto* page = placeNamed<TfrxDialogPage>(&report, "DialogPage1");
        page->Caption = QStringLiteral("条件");
        page->ClientWidth = 320;
        page->ClientHeight = 200;
        auto* box = placeControl<TfrxGroupBoxControl>(page, "Box", {16, 16, 200, 100});
        box->SetCaption(QStringLiteral("范围"));
        placeControl<TfrxEditControl>(box, "Inner", {10, 20, 100, 21});
        placeControl<TfrxButtonControl>(page, "Btn", {16, 140, 75, 25})->SetCaption(QStringLiteral("按钮"));
        document->ReloadReport();
        const auto pages = document->Pages();
        document->SetCurrentPageIndex(int(pages.indexOf(page)));
        ASSERT_EQ(document->CurrentPage(), page);
        document->ClearSelection();
    }

    TfrxDialogControl& Control(const char* name) const {
        auto* control = Find<TfrxDialogControl>(QString::fromLatin1(name));
        if (!control) throw std::runtime_error(std::string("no control ") + name);
        return *control;
    }

    // Canvas point of a point of a control, in form pixels from its top left.
    QPoint OnControl(const char* name, double x, double y) const {
        const QRectF mm = designRectMm(Control(name));
        return At(mm.left() + x * 25.4 / 96, mm.top() + y * 25.4 / 96);
    }
    // Canvas point of a point of the form's client area, in its pixels.
    QPoint OnForm(double x, double y) const {
        const QPointF origin = DialogClientOrigin(*document->CurrentPage());
        return At((origin.x() + x) * 25.4 / 96, (origin.y() + y) * 25.4 / 96);
    }
    // Canvas distance of that many form pixels.
    QPoint FormPixels(double x, double y) const { return At(x * 25.4 / 96, y * 25.4 / 96) - At(0, 0); }

    QRect Place(const char* name) const {
        const TfrxDialogControl& c = Control(name);
        return QRect(qRound(c.Left), qRound(c.Top), qRound(c.Width), qRound(c.Height));
    }
};

TEST_F(DialogDesign, ClicksSelectTheControlUnderTheMouseOrTheForm) {
    struct Case {
        QPoint at;
        const char* selected;
    };
    const Case cases[] = {
        {OnControl("Btn", 30, 12), "Btn"},
        {OnControl("Inner", 50, 10), "Inner"},    // inside the group box, above it
        {OnControl("Box", 150, 80), "Box"},       // the group box around it
        {OnControl("Btn", 200, 12), "DialogPage1"},  // the form's free area
    };
    for (const Case& c : cases) {
        QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, c.at);
        ASSERT_EQ(document->Selection().size(), 1) << c.selected;
        EXPECT_EQ(document->Selection().front()->Name(), QString::fromLatin1(c.selected));
    }
    // A rubber band from the form's free area takes the controls it touches.
    Drag(OnForm(300, 30), OnForm(60, 150));
    QStringList names;
    for (TfrxComponent* c : document->Selection()) names << c->Name();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Box"), QStringLiteral("Inner"), QStringLiteral("Btn")}));
}

TEST_F(DialogDesign, DraggingMovesAndHandlesResizeInWholePixels) {
    Drag(OnControl("Btn", 20, 10), OnControl("Btn", 20, 10) + FormPixels(40, -12));
    QRect place = Place("Btn");
    EXPECT_NEAR(place.left(), 56, 1);
    EXPECT_NEAR(place.top(), 128, 1);
    EXPECT_EQ(place.size(), QSize(75, 25));
    EXPECT_EQ(Control("Btn").Left, std::round(Control("Btn").Left));

    // The bottom right handle sits on the corner.
    document->SelectOne(&Control("Btn"));
    const QPoint corner = OnControl("Btn", 75, 25);
    Drag(corner, corner + FormPixels(25, 10));
    place = Place("Btn");
    EXPECT_NEAR(place.width(), 100, 1);
    EXPECT_NEAR(place.height(), 35, 1);

    // Keys move the selection too; each step is undone on its own.
    const QPoint before = Place("Btn").topLeft();
    QTest::keyClick(&Canvas(), Qt::Key_Right);
    EXPECT_EQ(Place("Btn").topLeft(), before + QPoint(4, 0));  // a millimetre, in pixels
    document->Undo();
    document->Undo();
    document->Undo();
    EXPECT_EQ(Place("Btn"), QRect(16, 140, 75, 25));
}

TEST_F(DialogDesign, AControlEditedInTheDesignerIsSavedAndReadBack) {
    ObjectInspector inspector(*document, nullptr);
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, OnControl("Inner", 50, 10));
    // The inspector shows the control's own properties.
    QStringList rows;
    for (int i = 0; i < inspector.Grid().topLevelItemCount(); ++i) rows << inspector.Grid().topLevelItem(i)->text(0);
    EXPECT_TRUE(rows.contains(QStringLiteral("Text")) && rows.contains(QStringLiteral("MaxLength"))) << rows.join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(inspector.SetPropertyText(QStringLiteral("Text"), QStringLiteral("默认值")));
    Drag(OnControl("Inner", 50, 10), OnControl("Inner", 50, 10) + FormPixels(30, 40));
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, OnControl("Btn", 30, 12));
    ASSERT_TRUE(inspector.SetPropertyText(QStringLiteral("Caption"), QStringLiteral("提交")));
    const QRect moved = Place("Inner");

    TfrxReport copy(nullptr);
    ReadTemplate(copy, Bytes());
    auto* inner = qobject_cast<TfrxEditControl*>(copy.FindObject(QStringLiteral("Inner")));
    auto* btn = qobject_cast<TfrxButtonControl*>(copy.FindObject(QStringLiteral("Btn")));
    ASSERT_TRUE(inner && btn);
    EXPECT_EQ(inner->Text(), QStringLiteral("默认值"));
    EXPECT_EQ(QRect(qRound(inner->Left), qRound(inner->Top), qRound(inner->Width), qRound(inner->Height)), moved);
    EXPECT_NEAR(moved.left(), 40, 1);
    EXPECT_NEAR(moved.top(), 60, 1);
    EXPECT_EQ(inner->Parent()->Name(), QStringLiteral("Box"));  // it stays in its group box
    EXPECT_EQ(btn->Caption(), QStringLiteral("提交"));
}

TEST_F(DialogDesign, TheToolBarOffersControlsOnDialogPagesAndTheyAreDrawnIn) {
    DesignerObjectToolBar toolbar(*document, *workspace);
    QAction* edit = toolbar.ActionFor(TfrxEditControl::staticMetaObject);
    QAction* memo = toolbar.ActionFor(TfrxMemoView::staticMetaObject);
    ASSERT_TRUE(edit && memo);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_FALSE(memo->isVisible());

    // Drawn inside the group box: the box holds it, placed from its corner.
    edit->trigger();
    ASSERT_EQ(workspace->InsertTool(), &TfrxEditControl::staticMetaObject);
    Drag(OnControl("Box", 20, 60), OnControl("Box", 140, 84));
    auto* box = Find<TfrxGroupBoxControl>(QStringLiteral("Box"));
    ASSERT_EQ(box->Objects().size(), 2);
    auto* drawn = qobject_cast<TfrxEditControl*>(box->Objects().last());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Name(), QStringLiteral("Edit1"));
    EXPECT_NEAR(drawn->Left, 20, 1);
    EXPECT_NEAR(drawn->Top, 60, 1);
    EXPECT_NEAR(drawn->Width, 120, 1);
    EXPECT_NEAR(drawn->Height, 24, 1);
    EXPECT_EQ(document->Selection(), QList<TfrxComponent*>{drawn});
    EXPECT_EQ(workspace->InsertTool(), nullptr);

    // A click on the form: the class's size, its name as caption.
    toolbar.ActionFor(TfrxButtonControl::staticMetaObject)->trigger();
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, OnControl("Btn", 150, 0));
    auto* button = Find<TfrxButtonControl>(QStringLiteral("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Parent()->Name(), QStringLiteral("DialogPage1"));
    EXPECT_NEAR(button->Left, 166, 1);
    EXPECT_NEAR(button->Top, 140, 1);
    EXPECT_EQ(QSizeF(button->Width, button->Height), QSizeF(75, 25));
    EXPECT_EQ(button->Caption(), QStringLiteral("Button1"));

    // Both are in the saved template; undo takes them away again.
    const QByteArray saved = Bytes();
    EXPECT_TRUE(saved.contains("<TfrxEditControl Name=\"Edit1\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("<TfrxButtonControl Name=\"Button1\""));
    document->Undo();
    document->Undo();
    EXPECT_EQ(Find<TfrxEditControl>(QStringLiteral("Edit1")), nullptr);

    // Back on the report page the report objects come back.
    document->SetCurrentPageIndex(int(document->Pages().indexOf(&Page())));
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(memo->isVisible());
}

// The form grows at its right and bottom edges, its client area with it.
TEST_F(DialogDesign, TheFormIsResizedByItsHandles) {
    auto* page = qobject_cast<TfrxDialogPage*>(document->CurrentPage());
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, OnForm(300, 190));
    ASSERT_EQ(document->Selection(), QList<TfrxComponent*>{page});
    const QPoint corner = OnForm(320, 200);
    Drag(corner, corner + FormPixels(40, 30));
    EXPECT_NEAR(page->ClientWidth, 360, 1);
    EXPECT_NEAR(page->ClientHeight, 230, 1);
    EXPECT_DOUBLE_EQ(page->Width - 300, page->ClientWidth - 320);  // the frame goes along
    // The surface follows the new size: a click there now selects the form.
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, OnForm(350, 225));
    EXPECT_EQ(document->Selection(), QList<TfrxComponent*>{page});

    TfrxReport copy(nullptr);
    ReadTemplate(copy, Bytes());
    auto* read = qobject_cast<TfrxDialogPage*>(copy.FindObject(QStringLiteral("DialogPage1")));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ClientWidth, page->ClientWidth);
    document->Undo();
    EXPECT_EQ(qobject_cast<TfrxDialogPage*>(document->CurrentPage())->ClientWidth, 320);
}

// Copied controls come back with what they hold, named afresh, into the
// form or the selected container.
TEST_F(DialogDesign, ControlsAreCopiedAndPasted) {
    document->Select({&Control("Box"), &Control("Btn")});
    document->CopySelection();
    QTest::mouseClick(&Canvas(), Qt::LeftButton, Qt::NoModifier, OnForm(300, 190));
    ASSERT_EQ(document->Selection(), QList<TfrxComponent*>{document->CurrentPage()});
    document->Paste();
    QStringList names;
    for (TfrxComponent* c : document->Selection()) names << c->Name();
    EXPECT_EQ(names, (QStringList{QStringLiteral("GroupBox1"), QStringLiteral("Button1")}));
    auto* box = Find<TfrxGroupBoxControl>(QStringLiteral("GroupBox1"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Parent(), document->CurrentPage());
    EXPECT_EQ(box->Caption(), QStringLiteral("范围"));
    ASSERT_EQ(box->Objects().size(), 1);
    EXPECT_EQ(box->Objects().front()->Name(), QStringLiteral("Edit1"));
    EXPECT_EQ(Place("Button1"), QRect(16, 140, 75, 25));

    // Into a selected group box.
    document->Select({&Control("Btn")});
    document->CopySelection();
    document->Select({&Control("Box")});
    document->Paste();
    EXPECT_EQ(Control("Button2").Parent()->Name(), QStringLiteral("Box"));

    document->Undo();
    document->Undo();
    EXPECT_EQ(Find<TfrxGroupBoxControl>(QStringLiteral("GroupBox1")), nullptr);
    EXPECT_NE(Find<TfrxButtonControl>(QStringLiteral("Btn")), nullptr);
}

// Controls of different containers line up on the form, in whole pixels.
TEST_F(DialogDesign, ControlsAreAligned) {
    document->Select({&Control("Btn"), &Control("Inner")});
    document->AlignSelection(DesignerDocument::Alignment::Left);
    // Inner (in the box at 16) starts where Btn starts: 16 on the form.
    EXPECT_EQ(Place("Inner"), QRect(0, 20, 100, 21));
    EXPECT_EQ(Place("Btn"), QRect(16, 140, 75, 25));
    document->AlignSelection(DesignerDocument::Alignment::SameWidth);
    EXPECT_EQ(Place("Inner").width(), 75);
    document->Undo();
    document->Undo();
    EXPECT_EQ(Place("Inner"), QRect(10, 20, 100, 21));
}

// A view cannot go onto a form, nor a control onto a report page.
TEST_F(DialogDesign, ObjectsStayOnTheirKindOfPage) {
    EXPECT_THROW(document->InsertObject(TfrxMemoView::staticMetaObject, document->CurrentPage()), jx::Exception);
    document->SetCurrentPageIndex(int(document->Pages().indexOf(&Page())));
    EXPECT_THROW(document->InsertObject(TfrxEditControl::staticMetaObject), jx::Exception);
}
