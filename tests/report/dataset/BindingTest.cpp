// Binding complete data sets into the report's data-set list: the report
// data set, its aliases, replacements by caption and by name, and release of
// every report data set exactly once.
#include "tests/support/QtPrinters.h"
#include "ReaderFixture.h"
#include "ReportFixture.h"

#include "platform/core/Exception.h"
#include "report/engine/data/TFDMemTable.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

using Binding = jx::test::ReportDocument;

QString dataSet(const QString& id, const QString& caption, const QString& value = QStringLiteral("v")) {
    return QStringLiteral("<dataset id='%1' caption='%2'><fields><f id='a' cp='甲'/><f id='b'/></fields>"
                          "<tr><td>%3</td><td>2</td></tr></dataset>")
        .arg(id, caption, value);
}

QString inRoot(const QString& body) { return QStringLiteral("<root>") + body + QStringLiteral("</root>"); }

TEST_F(Binding, ACompleteDataSetIsListedUnderItsCaption) {
    report->setDataXML(inRoot(dataSet(QStringLiteral("Orders"), QStringLiteral("订单"))));
    TQVXMLDataSet& item = sets().GetItem(0);
    TfrxDBDataset* bound = item.frxDBDataSet();
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->UserName(), QStringLiteral("订单"));
    EXPECT_EQ(bound->DataSet(), item.DataSet());
    EXPECT_EQ(bound->FieldAliases, QStringList({"a=甲", "b=b"}));
    EXPECT_EQ(bound->parent(), owner.get());  // a component of the report document's owner
    EXPECT_EQ(listed(), QStringList({"订单"}));
    EXPECT_EQ(list().Find(QStringLiteral("订单")), bound);

    // What the engine reads through it.
    bound->First();
    EXPECT_EQ(bound->Value(QStringLiteral("甲")).toString(), QStringLiteral("v"));
    EXPECT_EQ(bound->GetFieldList(), QStringList({"甲", "b"}));
}

TEST_F(Binding, ADataSetWhoseFieldsNeverEndIsAppendedButNotBound) {
    report->setDataXML(inRoot(QStringLiteral("<dataset id='T'><f id='a'/><tr><td>1</td></tr></dataset>")));
    ASSERT_EQ(sets().Count(), 1);
    EXPECT_EQ(sets().GetItem(0).frxDBDataSet(), nullptr);
    EXPECT_EQ(list().Count(), 0);
    EXPECT_EQ(ownedDBDatasets(), 0);
}

TEST_F(Binding, SameIdAndCaptionTwiceListsOnlyTheSecond) {
    report->setDataXML(inRoot(dataSet(QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("first")) +
                              dataSet(QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("second"))));
    ASSERT_EQ(sets().Count(), 2);
    EXPECT_EQ(sets().GetItem(0).frxDBDataSet(), nullptr);  // released when the second was bound
    ASSERT_NE(sets().GetItem(1).frxDBDataSet(), nullptr);
    EXPECT_EQ(listed(), QStringList({"T"}));
    EXPECT_EQ(list().Items(0), sets().GetItem(1).frxDBDataSet());
    EXPECT_EQ(ownedDBDatasets(), 1);
    EXPECT_EQ(jx::test::rowsOf(*sets().GetItem(0).DataSet()), QStringList({"first|2"}));  // the table stays
}

TEST_F(Binding, SameIdWithOtherCaptionsStaysBoundUnderEach) {
    report->setDataXML(inRoot(dataSet(QStringLiteral("T"), QStringLiteral("One")) +
                              dataSet(QStringLiteral("T"), QStringLiteral("Two"))));
    EXPECT_EQ(listed(), QStringList({"One", "Two"}));
    EXPECT_EQ(ownedDBDatasets(), 2);
}

TEST_F(Binding, ANewerNameTakesTheEntryOfThatCaptionOffTheListWithoutReleasingIt) {
    report->setDataXML(inRoot(dataSet(QStringLiteral("A"), QStringLiteral("B")) +
                              dataSet(QStringLiteral("B"), QStringLiteral("C"))));
    TfrxDBDataset* first = sets().GetItem(0).frxDBDataSet();
    ASSERT_NE(first, nullptr);  // kept by its item
    EXPECT_EQ(first->UserName(), QStringLiteral("B"));
    EXPECT_EQ(listed(), QStringList({"C"}));
    EXPECT_EQ(ownedDBDatasets(), 2);
}

TEST_F(Binding, CaptionsCompareIgnoringAsciiCaseOnly) {
    report->setDataXML(inRoot(dataSet(QStringLiteral("a1"), QStringLiteral("Orders")) +
                              dataSet(QStringLiteral("a2"), QStringLiteral("état")) +
                              dataSet(QStringLiteral("a3"), QStringLiteral("ORDERS")) +
                              dataSet(QStringLiteral("a4"), QStringLiteral("ÉTAT"))));
    EXPECT_EQ(listed(), QStringList({"état", "ORDERS", "ÉTAT"}));
}

TEST_F(Binding, ALaterParseReplacesDataSetsOfTheSameCaption) {
    report->setDataXML(inRoot(dataSet(QStringLiteral("Q1"), QStringLiteral("Q1"), QStringLiteral("old"))));
    QPointer<TfrxDBDataset> old = sets().GetItem(0).frxDBDataSet();
    report->setDataXML(inRoot(dataSet(QStringLiteral("Q1"), QStringLiteral("q1"), QStringLiteral("new"))));
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(listed(), QStringList({"q1"}));
    TfrxDataSet* now = list().Find(QStringLiteral("Q1"));
    now->First();
    EXPECT_EQ(now->Value(QStringLiteral("甲")).toString(), QStringLiteral("new"));
}

TEST_F(Binding, AListedDataSetOfAnotherKindIsReplacedAndReleasedOnceItsCallReturns) {
    QPointer<TfrxDataSet> foreign = new TfrxDataSet(owner.get());
    foreign->setUserName(QStringLiteral("SQL1"));
    list().Add(foreign);
    report->setDataXML(inRoot(dataSet(QStringLiteral("SQL1"), QStringLiteral("sql1"))));
    EXPECT_EQ(listed(), QStringList({"sql1"}));
    ASSERT_FALSE(foreign.isNull());  // it may be the caller of this very parse
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(foreign.isNull());
}

TEST_F(Binding, AFailureKeepsWhatWasBoundBeforeIt) {
    EXPECT_THROW(report->setDataXML(inRoot(dataSet(QStringLiteral("A"), QStringLiteral("A")) +
                                           QStringLiteral("<dataset id='x-y'><fields/></dataset>"))),
                 jx::Exception);
    EXPECT_EQ(sets().DataSetNameList(), QStringList({"A"}));
    EXPECT_EQ(listed(), QStringList({"A"}));
}

TEST_F(Binding, AnErrorElementAfterACompleteDataSetLeavesItBound) {
    try {
        report->setDataXML(inRoot(dataSet(QStringLiteral("A"), QStringLiteral("A")) +
                                  QStringLiteral("<errmsg>数据库连接失败</errmsg>")));
        FAIL() << "the error element must fail the parse";
    } catch (const jx::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("错误：数据库连接失败"));
    }
    EXPECT_EQ(listed(), QStringList({"A"}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("数据库连接失败"));
    EXPECT_EQ(boxes.shown()[0].caption, QString());
}

TEST_F(Binding, EveryReportDataSetIsReleasedExactlyOnceWithTheDocument) {
    report->setDataXML(inRoot(dataSet(QStringLiteral("A"), QStringLiteral("B")) +  // kept off the list by the next
                              dataSet(QStringLiteral("B"), QStringLiteral("C")) +
                              dataSet(QStringLiteral("C"), QStringLiteral("C")) +  // replaces the one before
                              dataSet(QStringLiteral("D"), QStringLiteral("D"))));
    QList<QPointer<TfrxDBDataset>> all;
    for (TfrxDBDataset* ds : owner->findChildren<TfrxDBDataset*>()) all << ds;
    EXPECT_EQ(all.size(), 3);
    delete report;  // as the request handlers do, before the owner
    report = nullptr;
    for (const auto& ds : all) EXPECT_TRUE(ds.isNull());
    EXPECT_EQ(ownedDBDatasets(), 0);
}

TEST_F(Binding, TheOwnerGoingFirstReleasesEverythingOnce) {
    report->setDataXML(inRoot(dataSet(QStringLiteral("A"), QStringLiteral("A")) +
                              dataSet(QStringLiteral("A"), QStringLiteral("A"))));
    QPointer<TJxReport> document = report;
    owner.reset();  // deletes the designer, the document and the report data sets
    EXPECT_TRUE(document.isNull());
    report = nullptr;
}

} // namespace
