// User data sets: counting ranges (a data band's row counter) and records
// supplied through events.
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxUserDataSet.h"
#include "tests/report/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

// Counts rows by walking from First until Eof; the cap of 1000 makes a set that never reaches its
// end return 1000 instead of hanging the test.
int rowsOf(TfrxDataSet& data) {
    int rows = 0;
    for (data.First(); !data.Eof() && rows < 1000; data.Next()) ++rows;
    return rows;
}

// With RangeEnd set to reCount, the set ends after RangeEndCount rows; a count of 0 makes Eof true
// right after First, and RecordCount reports the same number the walk finds.
TEST(UserDataSet, ACountRangeYieldsExactlyRangeEndCountRows) {
    for (int count : {0, 1, 7}) {
        TfrxUserDataSet counter;
        counter.RangeEnd = frx::reCount;
        counter.RangeEndCount = count;
        EXPECT_EQ(rowsOf(counter), count);
        EXPECT_EQ(counter.RecordCount(), count);
    }
}

TEST(UserDataSet, InitializeDoesNotRewindAndPriorStepsBack) {
    TfrxUserDataSet counter;
    counter.RangeEnd = frx::reCount;
    counter.RangeEndCount = 5;
    counter.First();
    counter.Next();
    counter.Next();
    counter.Initialize();
    // Record numbers start at 0 at First, so two Next calls give 2, and Initialize keeps that
    // position rather than returning to 0.
    EXPECT_EQ(counter.RecNo(), 2);
    EXPECT_TRUE(counter.Prior());
    EXPECT_EQ(counter.RecNo(), 1);
    counter.First();
    // At record 0, Prior reports failure rather than moving.
    EXPECT_FALSE(counter.Prior());
}

TEST(UserDataSet, RecordsComeFromTheEvents) {
    const QStringList names{QStringLiteral("张三"), QStringLiteral("李四")};
    int index = 0;
    TfrxUserDataSet people;
    people.Fields = {QStringLiteral("Name")};
    // The set holds no rows of its own: First, Next, the end test and the field values all come
    // from these callbacks, which share the test's index.
    people.OnFirst = [&] { index = 0; };
    people.OnNext = [&] { ++index; };
    people.OnCheckEOF = [&] { return index >= names.size(); };
    people.OnGetValue = [&](const QString& field) {
        return field == QLatin1String("Name") ? QVariant(names.value(index)) : QVariant();
    };
    QStringList seen;
    for (people.First(); !people.Eof(); people.Next()) seen << people.DisplayText(QStringLiteral("Name"));
    EXPECT_EQ(seen, names);
    // Fields holds "Name", yet the lookup with "name" succeeds, so field names match without
    // regard to case.
    EXPECT_TRUE(people.HasField(QStringLiteral("name")));

    TfrxUserDataSet endless;  // no end test: no rows rather than rows without end
    EXPECT_EQ(rowsOf(endless), 0);
}

TEST(UserDataSet, ADataBandsRowCountSetsItsCounter) {
    TfrxMasterData band;
    ASSERT_NE(band.VirtualDataSet(), nullptr);
    // A master data band carries its own counting data set, already set to reCount; SetRowCount
    // writes the count into it, so ten rows come out.
    EXPECT_EQ(band.VirtualDataSet()->RangeEnd, frx::reCount);
    band.SetRowCount(10);
    EXPECT_EQ(band.VirtualDataSet()->RangeEndCount, 10);
    EXPECT_EQ(rowsOf(*band.VirtualDataSet()), 10);
    EXPECT_FALSE(band.BlankCells);
}

} // namespace
} // namespace jx::test
