// Inserting bands, views and data sets through the document.
#include "DocumentFixture.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxLineView.h"
#include "report/engine/TfrxPictureView.h"
#include "report/engine/TfrxShapeView.h"
#include "report/engine/designer/DesignerBandClasses.h"

#include <algorithm>

using namespace jx::engine;

namespace {

QStringList BandsTopToBottom(const TfrxReportPage& page) {
    QList<TfrxBand*> bands = page.AllObjectsOf<TfrxBand>();
    std::sort(bands.begin(), bands.end(), [](TfrxBand* a, TfrxBand* b) { return a->Top() < b->Top(); });
    QStringList names;
    for (TfrxBand* b : bands) names.push_back(QLatin1String(b->metaObject()->className()));
    return names;
}

} // namespace

using DocumentInsert = DocumentFixture;

TEST_F(DocumentInsert, BandsStackInEngineOrderWhateverTheOrderOfInsertion) {
    for (const QMetaObject* cls :
         {&TfrxMasterData::staticMetaObject, &TfrxPageFooter::staticMetaObject, &TfrxReportTitle::staticMetaObject,
          &TfrxFooter::staticMetaObject, &TfrxPageHeader::staticMetaObject, &TfrxHeader::staticMetaObject,
          &TfrxReportSummary::staticMetaObject, &TfrxGroupHeader::staticMetaObject})
        document->InsertObject(*cls);

    EXPECT_EQ(BandsTopToBottom(Page()),
              QStringList({"TfrxReportTitle", "TfrxPageHeader", "TfrxHeader", "TfrxGroupHeader", "TfrxMasterData",
                           "TfrxFooter", "TfrxReportSummary", "TfrxPageFooter"}));
    // Stacked without gaps from the top of the printable area, full width.
    double y = 0;
    QList<TfrxBand*> bands = Page().AllObjectsOf<TfrxBand>();
    std::sort(bands.begin(), bands.end(), [](TfrxBand* a, TfrxBand* b) { return a->Top() < b->Top(); });
    for (TfrxBand* b : bands) {
        EXPECT_DOUBLE_EQ(b->Top(), y) << b->Name().toStdString();
        EXPECT_DOUBLE_EQ(b->Width(), Page().ContentWidth());
        y += b->Height();
    }
    auto* master = Find<TfrxMasterData>("MasterData1");
    ASSERT_NE(master, nullptr);
    EXPECT_DOUBLE_EQ(master->Height(), 6.0);
    EXPECT_EQ(document->Selection(), QList<TfrxComponent*>{Find<TfrxComponent>("GroupHeader1")});
}

TEST_F(DocumentInsert, EveryEngineBandClassCanBeInsertedOnceWherePageLevel) {
    for (const DesignerBandClass& band : designerBandClasses()) {
        TfrxComponent* inserted = document->InsertObject(*band.meta);
        ASSERT_NE(inserted, nullptr) << band.caption.toStdString();
        EXPECT_EQ(inserted->metaObject(), band.meta);
        EXPECT_EQ(inserted->Parent(), &Page());
    }
    // Title, summary, page and column headers and footers print once per page.
    const QByteArray before = Bytes();
    EXPECT_THROW(document->InsertObject(TfrxReportTitle::staticMetaObject), jx::Exception);
    EXPECT_THROW(document->InsertObject(TfrxPageFooter::staticMetaObject), jx::Exception);
    EXPECT_EQ(Bytes(), before);
    // Data bands may repeat.
    EXPECT_NE(document->InsertObject(TfrxMasterData::staticMetaObject), nullptr);
}

TEST_F(DocumentInsert, ViewsGetUniqueNamesAndDefaultSizes) {
    TfrxMasterData* band = AddMaster();
    struct Case {
        const QMetaObject* cls;
        const char* first;
        const char* second;
        QSizeF size;
    };
    const Case cases[] = {
        {&TfrxMemoView::staticMetaObject, "Memo1", "Memo2", {25, 5}},
        {&TfrxPictureView::staticMetaObject, "Picture1", "Picture2", {20, 20}},
        {&TfrxLineView::staticMetaObject, "Line1", "Line2", {25, 0}},
        {&TfrxShapeView::staticMetaObject, "Shape1", "Shape2", {20, 20}},
    };
    for (const Case& c : cases) {
        auto* first = qobject_cast<TfrxView*>(document->InsertObject(*c.cls, band, QRectF(QPointF(3, 1), QSizeF())));
        auto* second = qobject_cast<TfrxView*>(document->InsertObject(*c.cls, band));
        ASSERT_TRUE(first && second) << c.first;
        EXPECT_EQ(first->Name(), c.first);
        EXPECT_EQ(second->Name(), c.second);
        EXPECT_EQ(first->Parent(), band);
        EXPECT_DOUBLE_EQ(first->Left(), 3);
        EXPECT_DOUBLE_EQ(first->Top(), 1);
        EXPECT_EQ(QSizeF(first->Width(), first->Height()), c.size) << c.first;
        EXPECT_EQ(document->Selection(), QList<TfrxComponent*>{second});
    }
    // The band grew to hold the tallest view; the bands stay stacked.
    EXPECT_DOUBLE_EQ(band->Height(), 21);
    // A drawn rectangle gives the size.
    auto* drawn = qobject_cast<TfrxView*>(
        document->InsertObject(TfrxShapeView::staticMetaObject, band, QRectF(10, 2, 30, 8)));
    EXPECT_EQ(QRectF(drawn->Left(), drawn->Top(), drawn->Width(), drawn->Height()), QRectF(10, 2, 30, 8));
}

TEST_F(DocumentInsert, AViewNeedsABand) {
    const QByteArray before = Bytes();
    document->ClearSelection();
    EXPECT_THROW(document->InsertObject(TfrxMemoView::staticMetaObject), jx::Exception);
    EXPECT_THROW(document->InsertObject(TfrxMemoView::staticMetaObject, &Page()), jx::Exception);
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(document->CanUndo());
    // With a view selected, the new one goes into that view's band.
    TfrxMasterData* band = AddMaster();
    TfrxMemoView* memo = AddMemo(band, QRectF(1, 1, 10, 4));
    document->SelectOne(memo);
    EXPECT_EQ(document->InsertObject(TfrxLineView::staticMetaObject)->Parent(), band);
}

TEST_F(DocumentInsert, ADataSetClassOfAnotherLibraryGoesOntoTheDataPage) {
    // A report without data page gets one named "Data", shown first.
    report.Clear();
    auto page = std::make_unique<TfrxReportPage>();
    page->SetParent(&report);
    page.release()->SetName(QStringLiteral("Page1"));
    document->ReloadReport();

    auto* query = qobject_cast<TJxTestQuery*>(document->InsertObject(TJxTestQuery::staticMetaObject));
    ASSERT_NE(query, nullptr);
    ASSERT_NE(report.DataPage(), nullptr);
    EXPECT_EQ(report.DataPage()->Name(), "Data");
    EXPECT_EQ(query->Parent(), report.DataPage());
    EXPECT_EQ(query->Name(), "JxTestQuery1");
    EXPECT_EQ(query->UserName(), "JxTestQuery1");
    EXPECT_EQ(document->Pages().first(), report.DataPage());
    EXPECT_EQ(document->CurrentPage(), report.DataPage());
    EXPECT_EQ(document->InsertObject(TJxTestQuery::staticMetaObject)->Name(), "JxTestQuery2");
    // It survives the template round trip of undo and redo.
    document->Undo();
    document->Redo();
    EXPECT_NE(Find<TJxTestQuery>("JxTestQuery2"), nullptr);

    // A class the templates cannot hold is refused.
    const QByteArray before = Bytes();
    EXPECT_THROW(document->InsertObject(TJxUnregisteredSet::staticMetaObject), jx::Exception);
    EXPECT_THROW(document->InsertObject(TfrxReportComponent::staticMetaObject), jx::Exception);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(DocumentInsert, FieldMemoShowsAndBindsTheField) {
    TJxTestQuery orders;
    orders.setUserName(QStringLiteral("Orders"));
    report.DataSets().Add(&orders);
    TfrxMasterData* band = AddMaster();
    TfrxMemoView* memo = document->InsertFieldMemo(band, QStringLiteral("Orders"), QStringLiteral("Qty"), {12, 0.5});
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Parent(), band);
    EXPECT_EQ(memo->Text(), "[Orders.\"Qty\"]");
    EXPECT_EQ(memo->DataSetName(), "Orders");
    EXPECT_EQ(memo->DataField, "Qty");
    EXPECT_EQ(memo->DataSet(), &orders);
    EXPECT_DOUBLE_EQ(memo->Left(), 12);
    EXPECT_DOUBLE_EQ(memo->Top(), 0.5);
    EXPECT_THROW(document->InsertFieldMemo(nullptr, "Orders", "Qty", {}), jx::Exception);
}

TEST_F(DocumentInsert, ANewReportPageComesLastAndIsShown) {
    TfrxReportPage* added = document->InsertReportPage();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Name(), "Page2");
    EXPECT_EQ(document->Pages().last(), added);
    EXPECT_EQ(document->CurrentPage(), added);
    // Bands now go on the page on view.
    EXPECT_EQ(document->InsertObject(TfrxMasterData::staticMetaObject)->Parent(), added);
}
