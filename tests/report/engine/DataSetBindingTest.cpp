// Bands and views name their data sets; templates store the names and the
// report binds them again to its data sets by user name.
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/TfrxUserDataSet.h"
#include "tests/report/engine/EngineTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace jx::test {
namespace {

class DataSetBinding : public ::testing::Test {
protected:
    void SetUp() override {
        orders = std::make_unique<TfrxUserDataSet>(&owner);
        orders->setUserName(QStringLiteral("Orders"));
        other = std::make_unique<TfrxUserDataSet>(&owner);
        other->setUserName(QStringLiteral("其他"));

        TfrxReport source(nullptr);
        source.NewReport();
        auto* band = new TfrxMasterData(source.FindObject(QStringLiteral("Page1")));
        band->SetName(QStringLiteral("MasterData1"));
        band->SetDataSet(orders.get());
        auto* memo = new TfrxMemoView(band);
        memo->SetName(QStringLiteral("Memo1"));
        memo->SetDataSetName(QStringLiteral("orders"));  // any case of the name
        memo->DataField = QStringLiteral("Qty");
        auto* unbound = new TfrxMemoView(band);
        unbound->SetName(QStringLiteral("Memo2"));
        unbound->SetDataSetName(QStringLiteral("Missing"));
        unbound->DataField = QStringLiteral("Qty");
        bytes = saved(source);
    }

    QObject owner;
    std::unique_ptr<TfrxUserDataSet> orders;
    std::unique_ptr<TfrxUserDataSet> other;
    QByteArray bytes;
};

TEST_F(DataSetBinding, TemplatesHoldTheNameOnly) {
    EXPECT_TRUE(bytes.contains("DataSetName=\"Orders\""));
    EXPECT_TRUE(bytes.contains("DataSetName=\"orders\""));
    EXPECT_FALSE(bytes.contains("DataSet=\""));
}

TEST_F(DataSetBinding, LoadingBindsByUserNameIgnoringCase) {
    TfrxReport report(&owner);
    report.DataSets().Add(other.get());
    report.DataSets().Add(orders.get());
    loadBytes(report, bytes);

    auto* band = qobject_cast<TfrxDataBand*>(report.FindObject(QStringLiteral("MasterData1")));
    auto* memo = qobject_cast<TfrxView*>(report.FindObject(QStringLiteral("Memo1")));
    auto* unbound = qobject_cast<TfrxView*>(report.FindObject(QStringLiteral("Memo2")));
    ASSERT_TRUE(band && memo && unbound);
    EXPECT_EQ(band->DataSet(), orders.get());
    EXPECT_EQ(memo->DataSet(), orders.get());
    EXPECT_TRUE(memo->IsDataField());
    EXPECT_EQ(memo->DataSetName(), QStringLiteral("orders"));  // the name stays as written
    EXPECT_EQ(unbound->DataSet(), nullptr);
    EXPECT_FALSE(unbound->IsDataField());
    EXPECT_EQ(saved(report), bytes);
}

TEST_F(DataSetBinding, BindingAgainFollowsTheListAndKeepsUnmatchedBindings) {
    TfrxReport report(&owner);
    loadBytes(report, bytes);
    auto* band = qobject_cast<TfrxDataBand*>(report.FindObject(QStringLiteral("MasterData1")));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->DataSet(), nullptr);

    report.DataSets().Add(orders.get());
    report.BindDataSets();
    EXPECT_EQ(band->DataSet(), orders.get());

    // A name the list does not know leaves the band's data set as it was.
    band->SetDataSetName(QStringLiteral("其他"));
    report.BindDataSets();
    EXPECT_EQ(band->DataSet(), orders.get());
    EXPECT_EQ(band->DataSetName(), QStringLiteral("其他"));
}

TEST_F(DataSetBinding, ADataSetThatGoesLeavesNoDanglingBinding) {
    TfrxReport report(&owner);
    report.DataSets().Add(orders.get());
    loadBytes(report, bytes);
    auto* memo = qobject_cast<TfrxView*>(report.FindObject(QStringLiteral("Memo1")));
    ASSERT_NE(memo, nullptr);
    orders.reset();
    EXPECT_EQ(memo->DataSet(), nullptr);
    EXPECT_FALSE(memo->IsDataField());
    EXPECT_EQ(report.DataSets().Count(), 0);
    EXPECT_EQ(memo->DataSetName(), QStringLiteral("orders"));
}

TEST_F(DataSetBinding, SettingADataSetNamesIt) {
    TfrxMemoView memo;
    memo.SetDataSet(other.get());
    EXPECT_EQ(memo.DataSetName(), QStringLiteral("其他"));
    memo.SetDataSet(nullptr);
    EXPECT_TRUE(memo.DataSetName().isEmpty());
}

} // namespace
} // namespace jx::test
