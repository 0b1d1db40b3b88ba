// The object tool bar: bands, views and registered data sets.
#include "DocumentFixture.h"

#include "report/engine/TfrxDesigner.h"
#include "report/engine/TfrxLineView.h"
#include "report/engine/TfrxPictureView.h"
#include "report/engine/TfrxShapeView.h"
#include "report/engine/designer/DesignerBandClasses.h"
#include "report/engine/designer/DesignerObjectToolBar.h"
#include "report/engine/designer/TfrxObjectCollection.h"
#include "report/engine/views/TfrxCheckBoxView.h"
#include "report/engine/views/TfrxGradientView.h"
#include "report/engine/views/TfrxSubreport.h"

#include <QAction>

using namespace jx::engine;

class ObjectToolBar : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        TfrxObjectCollection::instance().RegisterObject1(TJxTestQuery::staticMetaObject, QStringLiteral("测试数据集"));
        toolBar = std::make_unique<DesignerObjectToolBar>(*document, *workspace);
    }
    void TearDown() override { TfrxObjectCollection::instance().Unregister(TJxTestQuery::staticMetaObject); }

    std::unique_ptr<DesignerObjectToolBar> toolBar;
};

TEST_F(ObjectToolBar, TheEnginesViewsComeFirstInTheCollection) {
    const auto& items = TfrxObjectCollection::instance().Items();
    ASSERT_GE(items.size(), 5u);
    EXPECT_EQ(items[0].ClassRef, &TfrxMemoView::staticMetaObject);
    EXPECT_EQ(items[1].ClassRef, &TfrxPictureView::staticMetaObject);
    EXPECT_EQ(items[2].ClassRef, &TfrxLineView::staticMetaObject);
    EXPECT_EQ(items[3].ClassRef, &TfrxShapeView::staticMetaObject);
    // Registering again replaces the entry.
    const size_t count = items.size();
    TfrxObjectCollection::instance().RegisterObject1(TJxTestQuery::staticMetaObject, QStringLiteral("又一次"));
    EXPECT_EQ(TfrxObjectCollection::instance().Items().size(), count);
    EXPECT_EQ(toolBar->ActionFor(TJxTestQuery::staticMetaObject)->text(), "又一次");
}

TEST_F(ObjectToolBar, BandActionsInsertAtOnce) {
    for (const DesignerBandClass& band : designerBandClasses()) {
        QAction* action = toolBar->ActionFor(*band.meta);
        ASSERT_NE(action, nullptr) << band.caption.toStdString();
        EXPECT_EQ(action->text(), band.caption);
    }
    toolBar->ActionFor(TfrxMasterData::staticMetaObject)->trigger();
    toolBar->ActionFor(TfrxPageHeader::staticMetaObject)->trigger();
    auto* master = Find<TfrxMasterData>("MasterData1");
    auto* header = Find<TfrxPageHeader>("PageHeader1");
    ASSERT_TRUE(master && header);
    EXPECT_LT(header->Top(), master->Top());
    // A second page header is refused with a message, and nothing changes.
    const QByteArray before = Bytes();
    toolBar->ActionFor(TfrxPageHeader::staticMetaObject)->trigger();
    EXPECT_EQ(Bytes(), before);
    ASSERT_EQ(boxes.shown().size(), 1u);
}

TEST_F(ObjectToolBar, ViewActionsArmTheWorkspaceAndDataSetsInsertAtOnce) {
    QAction* memo = toolBar->ActionFor(TfrxMemoView::staticMetaObject);
    ASSERT_NE(memo, nullptr);
    memo->trigger();
    EXPECT_EQ(workspace->InsertTool(), &TfrxMemoView::staticMetaObject);
    EXPECT_TRUE(memo->isChecked());
    emit workspace->insertToolUsed();
    EXPECT_TRUE(toolBar->SelectAction()->isChecked());
    toolBar->SelectAction()->trigger();
    EXPECT_EQ(workspace->InsertTool(), nullptr);

    toolBar->ActionFor(TJxTestQuery::staticMetaObject)->trigger();
    auto* query = Find<TJxTestQuery>("JxTestQuery1");
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->Parent(), report.DataPage());
    EXPECT_EQ(toolBar->ActionFor(TfrxChild::staticMetaObject)->text(), "子区域");
}

TEST_F(ObjectToolBar, GradientsCheckBoxesAndSubreportsAreOnThePaletteAndGoOntoBands) {
    TfrxMasterData* band = AddMaster(20);
    const struct {
        const QMetaObject* meta;
        const char* caption;
    } views[] = {{&TfrxGradientView::staticMetaObject, "渐变"},
                 {&TfrxCheckBoxView::staticMetaObject, "复选框"},
                 {&TfrxSubreport::staticMetaObject, "子报表"}};
    for (const auto& v : views) {
        QAction* action = toolBar->ActionFor(*v.meta);
        ASSERT_NE(action, nullptr) << v.caption;
        EXPECT_EQ(action->text(), QString::fromUtf8(v.caption));
        TfrxComponent* view = document->InsertObject(*v.meta, band, QRectF(10, 2, 20, 8));
        ASSERT_NE(view, nullptr) << v.caption;
        EXPECT_EQ(view->Parent(), band);
        // The designer draws them as outputs do.
        EXPECT_NE(qobject_cast<TfrxView*>(view)->Drawing(), nullptr) << v.caption;
        EXPECT_TRUE(Bytes().contains(QByteArray("<") + v.meta->className() + " ")) << v.caption;
    }
}

TEST_F(ObjectToolBar, NoInsertionWhenTheDesignerForbidsIt) {
    TfrxDesigner designer;
    designer.Restrictions = drDontInsertObject;
    toolBar->Refresh();
    QAction* band = toolBar->ActionFor(TfrxMasterData::staticMetaObject);
    QAction* query = toolBar->ActionFor(TJxTestQuery::staticMetaObject);
    EXPECT_FALSE(band->isEnabled());
    EXPECT_FALSE(query->isEnabled());
    EXPECT_FALSE(toolBar->ActionFor(TfrxMemoView::staticMetaObject)->isEnabled());

    // Even an armed tool or a dropped field inserts nothing then.
    const QByteArray before = Bytes();
    workspace->SetInsertTool(&TfrxMasterData::staticMetaObject);
    QTest::mouseClick(&workspace->Canvas(), Qt::LeftButton, Qt::NoModifier, At(50, 20));
    EXPECT_EQ(Bytes(), before);

    designer.Restrictions = {};
    toolBar->Refresh();
    EXPECT_TRUE(band->isEnabled());
}
