// The report's data-set list: lookups by user name and entries that leave
// with their data set.
#include "tests/support/QtPrinters.h"
#include "platform/core/Exception.h"
#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxReport.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// The data set is created with owner as parent. Owner therefore deletes any that the test does not
// delete itself.
TfrxDataSet* named(QObject* owner, const QString& name) {
    auto* ds = new TfrxDataSet(owner);
    ds->setUserName(name);
    return ds;
}

TEST(ReportDataSetList, FindsByUserNameIgnoringAsciiCaseOnly) {
    QObject owner;
    TfrxReport report(&owner);
    TfrxReportDataSets& list = report.DataSets();
    TfrxDataSet* first = named(&owner, QStringLiteral("Orders"));
    TfrxDataSet* second = named(&owner, QStringLiteral("ORDERS"));
    TfrxDataSet* accented = named(&owner, QStringLiteral("état"));
    list.Add(first);
    list.Add(second);
    list.Add(accented);

    // Two entries match "orders" when case is ignored. Find returns the earlier one, first.
    EXPECT_EQ(list.Find(QStringLiteral("orders")), first);
    EXPECT_EQ(list.Find(QStringLiteral("ÉTAT")), nullptr);  // only ASCII letters fold
    EXPECT_EQ(list.Find(QStringLiteral("éTAT")), accented);
    EXPECT_EQ(list.Find(QStringLiteral("Order")), nullptr);

    // Names are read at lookup time.
    first->setUserName(QStringLiteral("Old"));
    // Once first is renamed, the lookup falls through to second. Find compares current names, not
    // names taken at Add.
    EXPECT_EQ(list.Find(QStringLiteral("orders")), second);
}

TEST(ReportDataSetList, EntriesLeaveWhenTheirDataSetGoes) {
    QObject owner;
    TfrxReport report(&owner);
    TfrxReportDataSets& list = report.DataSets();
    TfrxDataSet* a = named(&owner, QStringLiteral("A"));
    TfrxDataSet* b = named(&owner, QStringLiteral("B"));
    list.Add(a);
    list.Add(b);
    // Adding the same pointer again makes a second entry; it is not ignored.
    list.Add(a);  // listed twice
    ASSERT_EQ(list.Count(), 3);

    delete a;
    // Deleting a removes both of its entries, so three entries become one.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0), b);

    list.Delete(0);  // the entry goes, the data set stays
    EXPECT_EQ(list.Count(), 0);
    QPointer<TfrxDataSet> alive(b);
    EXPECT_TRUE(alive);
    // An index out of range throws jx::Exception rather than returning null.
    EXPECT_THROW(list.Items(0), jx::Exception);
    EXPECT_THROW(list.Delete(0), jx::Exception);
}

TEST(ReportDataSetList, ARemovedEntryIsNotRemovedAgainWhenItsDataSetGoes) {
    QObject owner;
    TfrxReport report(&owner);
    TfrxDataSet* a = named(&owner, QStringLiteral("A"));
    report.DataSets().Add(a);
    report.DataSets().Remove(a);
    TfrxDataSet* b = named(&owner, QStringLiteral("B"));
    report.DataSets().Add(b);
    // After Remove, a is no longer tracked, so deleting it must leave b's entry at index 0
    // untouched.
    delete a;
    ASSERT_EQ(report.DataSets().Count(), 1);
    EXPECT_EQ(report.DataSets().IndexOf(b), 0);
}

} // namespace
