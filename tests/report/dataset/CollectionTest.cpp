// The collection of a report document: its items, their names and lookups.
#include "tests/support/QtPrinters.h"
#include "ReaderFixture.h"
#include "ReportFixture.h"

#include "platform/core/Exception.h"
#include "report/engine/data/TFDMemTable.h"

namespace {

using Collection = jx::test::ReportDocument;

TEST_F(Collection, BelongsToItsReportDocument) {
    EXPECT_EQ(sets().JxReportObj(), report);
    report->setDataXML(jx::test::dataSetXml(QStringLiteral("<f id='a'/>")));
    EXPECT_EQ(report->DataXML(), sets().XML());
    EXPECT_EQ(sets().GetItem(0).JxReportObj(), report);
    EXPECT_EQ(&sets().GetItem(0).Collection(), &sets());
}

TEST_F(Collection, AddAppendsAnItemWithItsClosedTableAndName) {
    TQVXMLDataSet& first = sets().Add(QStringLiteral("Orders"), QStringLiteral("订单"));
    TQVXMLDataSet& second = sets().Add(QString(), QStringLiteral("unnamed"));
    ASSERT_EQ(sets().Count(), 2);
    EXPECT_EQ(&sets().GetItem(0), &first);
    EXPECT_EQ(&sets().GetItem(1), &second);
    EXPECT_EQ(first.DataSetName(), QStringLiteral("Orders"));
    EXPECT_EQ(first.DataSetCaption(), QStringLiteral("订单"));
    ASSERT_NE(first.DataSet(), nullptr);
    EXPECT_EQ(first.DataSet()->Name(), QStringLiteral("Orders"));
    EXPECT_FALSE(first.DataSet()->Active());
    EXPECT_EQ(first.DataSet()->parent(), nullptr);  // no owner component: the item owns it
    EXPECT_EQ(first.frxDBDataSet(), nullptr);
    EXPECT_EQ(sets().DataSetNameList(), QStringList({"Orders", ""}));
}

TEST_F(Collection, LookupsByNameIgnoreCaseAndTakeTheFirst) {
    sets().Add(QStringLiteral("Stück"), QStringLiteral("a"));
    sets().Add(QStringLiteral("STÜCK"), QStringLiteral("b"));
    sets().Add(QStringLiteral("Other"), QStringLiteral("c"));
    EXPECT_EQ(sets().GetItemName(QStringLiteral("stück")), &sets().GetItem(0));
    EXPECT_EQ(sets().GetItemName(QStringLiteral("OTHER")), &sets().GetItem(2));
    EXPECT_EQ(sets().GetItemName(QStringLiteral("Othe")), nullptr);
    EXPECT_THROW(sets().GetItem(3), jx::Exception);
    EXPECT_THROW(sets().GetItem(-1), jx::Exception);
}

TEST_F(Collection, ARefusedNameAddsNothing) {
    EXPECT_THROW(sets().Add(QStringLiteral("a.b"), QStringLiteral("x")), jx::Exception);
    EXPECT_EQ(sets().Count(), 0);
    EXPECT_TRUE(sets().DataSetNameList().isEmpty());
}

TEST_F(Collection, TheEmptyTextChangesNothing) {
    report->setDataXML(jx::test::dataSetXml(QStringLiteral("<f id='a'/>")));
    const int listedBefore = list().Count();
    report->setDataXML(QString());
    EXPECT_TRUE(report->DataXML().isEmpty());
    EXPECT_EQ(sets().Count(), 1);
    EXPECT_EQ(list().Count(), listedBefore);
}

TEST(CollectionWithoutReport, ReadsTablesButBindsNothing) {
    TQVXMLDataSets sets;
    sets.setXML(jx::test::dataSetXml(QStringLiteral("<f id='a'/>"), QStringLiteral("<tr><td>1</td></tr>")));
    EXPECT_EQ(sets.GetItem(0).frxDBDataSet(), nullptr);
    EXPECT_EQ(jx::test::rowsOf(*sets.GetItem(0).DataSet()), QStringList({"1"}));
}

} // namespace
