// Page tabs follow the report's pages and choose the page on view.
#include "DocumentFixture.h"

#include "report/engine/TfrxDataPage.h"

using namespace jx::engine;

using WorkspaceTabs = DocumentFixture;

namespace {

QStringList TabTexts(const QTabBar& tabs) {
    QStringList texts;
    for (int i = 0; i < tabs.count(); ++i) texts.push_back(tabs.tabText(i));
    return texts;
}

} // namespace

TEST_F(WorkspaceTabs, OneTabPerPageDataPageFirst) {
    QTabBar& tabs = workspace->PageTabs();
    EXPECT_EQ(TabTexts(tabs), QStringList({"Data", "Page1"}));
    EXPECT_EQ(tabs.currentIndex(), 1); // the first report page is shown

    document->InsertReportPage();
    EXPECT_EQ(TabTexts(tabs), QStringList({"Data", "Page1", "Page2"}));
    EXPECT_EQ(tabs.currentIndex(), 2);
    document->Undo();
    EXPECT_EQ(TabTexts(tabs), QStringList({"Data", "Page1"}));
    EXPECT_EQ(tabs.currentIndex(), 1);
}

TEST_F(WorkspaceTabs, PickingATabShowsThatPage) {
    QTabBar& tabs = workspace->PageTabs();
    const QSize reportSize = workspace->Canvas().size();
    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(0).center());
    EXPECT_EQ(document->CurrentPageIndex(), 0);
    EXPECT_EQ(document->CurrentPage(), report.DataPage());
    // The data page shows its data sets as cells; a click selects one.
    TfrxComponent* query = document->InsertObject(TJxTestQuery::staticMetaObject);
    document->ClearSelection();
    QTest::mouseClick(&workspace->Canvas(), Qt::LeftButton, Qt::NoModifier, At(20, 15));
    EXPECT_EQ(document->Selection(), QList<TfrxComponent*>{query});
    const QImage image = workspace->Canvas().grab().toImage();
    EXPECT_EQ(image.pixelColor(At(40, 25)), QColor(236, 243, 252));
    EXPECT_EQ(workspace->Canvas().width(), reportSize.width()); // both are 210 mm wide

    document->SetCurrentPageIndex(1);
    EXPECT_EQ(tabs.currentIndex(), 1);
}

TEST_F(WorkspaceTabs, TabsAreRebuiltWhenTheReportIsReplaced) {
    TfrxReport other(nullptr);
    other.NewReport();
    auto page = std::make_unique<TfrxReportPage>();
    page->SetParent(&other);
    page.release()->SetName(QStringLiteral("Summary"));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    other.SaveToStream(buffer);
    buffer.seek(0);
    report.LoadFromStream(buffer);
    document->ReloadReport();
    EXPECT_EQ(TabTexts(workspace->PageTabs()), QStringList({"Data", "Page1", "Summary"}));
    EXPECT_EQ(workspace->PageTabs().currentIndex(), 1);
    EXPECT_FALSE(document->CanUndo());
}
