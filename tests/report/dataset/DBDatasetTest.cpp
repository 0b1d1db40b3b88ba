// A report data set over a memory table: field names under their aliases,
// values of the current record, blob content.
#include "tests/support/QtPrinters.h"
#include "report/engine/TfrxDBDataset.h"
#include "report/engine/data/TBlobField.h"
#include "report/engine/data/TFDMemTable.h"
#include "report/engine/data/TFloatField.h"
#include "report/engine/data/TWideStringField.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

class DBDataset : public ::testing::Test {
protected:
    void SetUp() override {
        auto code = std::make_unique<TWideStringField>(10);
        code->setFieldName(QStringLiteral("code"));
        table->AddField(std::move(code));
        auto price = std::make_unique<TFloatField>();
        price->setFieldName(QStringLiteral("price"));
        price->setDisplayFormat(QStringLiteral("#0.00"));
        table->AddField(std::move(price));
        auto pic = std::make_unique<TBlobField>();
        pic->setFieldName(QStringLiteral("pic"));
        table->AddField(std::move(pic));
        table->Open();
        const char* codes[] = {"A1", "B2"};
        for (int i = 0; i < 2; ++i) {
            table->Append();
            table->Fields(0)->setAsString(QString::fromLatin1(codes[i]));
            table->Fields(1)->setAsFloat(i + 0.5);
            table->Fields(2)->setAsBytes(QByteArray(i + 1, 'x'));
            table->Post();
        }
        ds.setDataSet(table.get());
        ds.FieldAliases = QStringList({QStringLiteral("code=编码"), QStringLiteral("price=单价")});
    }
    std::unique_ptr<TFDMemTable> table = std::make_unique<TFDMemTable>();
    TfrxDBDataset ds;
};

TEST_F(DBDataset, PresentsFieldsUnderTheirAliases) {
    EXPECT_EQ(ds.GetFieldList(), QStringList({"编码", "单价", "pic"}));
    EXPECT_EQ(ds.FieldsCount(), 3);
    EXPECT_TRUE(ds.HasField(QStringLiteral("PIC")));
}

TEST_F(DBDataset, WalksTheRecords) {
    ds.Open();
    QStringList seen;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        seen << ds.Value(QStringLiteral("编码")).toString() + u'/' + ds.DisplayText(QStringLiteral("单价")) + u'/' +
                    ds.Value(QStringLiteral("code")).toString();
    }
    EXPECT_EQ(seen, QStringList({"A1/0.50/A1", "B2/1.50/B2"}));
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_FALSE(ds.Value(QStringLiteral("nothing")).isValid());
}

TEST_F(DBDataset, BlobFieldsAndTheirContent) {
    EXPECT_TRUE(ds.IsBlobField(QStringLiteral("pic")));
    EXPECT_FALSE(ds.IsBlobField(QStringLiteral("编码")));
    ds.First();
    ds.Next();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ds.AssignBlobTo(QStringLiteral("pic"), buffer);
    EXPECT_EQ(buffer.data(), QByteArray("xx"));
    // The base data set fetches nothing by URL.
    QBuffer none;
    none.open(QIODevice::WriteOnly);
    static_cast<TfrxDataSet&>(ds).TfrxDataSet::HttpBlobTo(QStringLiteral("pic"), nullptr, none);
    EXPECT_TRUE(none.data().isEmpty());
}

// Fields found once are remembered; what changes the names a report sees
// is honoured on the next lookup.
TEST_F(DBDataset, LookupsFollowChangedAliasesAddedFieldsAndAnotherTable) {
    ds.First();
    EXPECT_EQ(ds.Value(QStringLiteral("编码")).toString(), QStringLiteral("A1"));
    ds.FieldAliases = QStringList({QStringLiteral("price=编码")});
    EXPECT_EQ(ds.DisplayText(QStringLiteral("编码")), QStringLiteral("0.50"));
    EXPECT_FALSE(ds.Value(QStringLiteral("单价")).isValid());

    // A field the report asked for before it existed.
    EXPECT_EQ(ds.FieldOf(QStringLiteral("qty")), nullptr);
    table->Close();
    auto qty = std::make_unique<TFloatField>();
    qty->setFieldName(QStringLiteral("qty"));
    TField* added = table->AddField(std::move(qty));
    EXPECT_EQ(ds.FieldOf(QStringLiteral("QTY")), added);

    auto other = std::make_unique<TFDMemTable>();
    auto code = std::make_unique<TWideStringField>(10);
    code->setFieldName(QStringLiteral("price"));
    other->AddField(std::move(code));
    other->Open();
    other->Append();
    other->Fields(0)->setAsString(QStringLiteral("其他"));
    other->Post();
    ds.setDataSet(other.get());
    ds.First();
    EXPECT_EQ(ds.Value(QStringLiteral("编码")).toString(), QStringLiteral("其他"));
}

TEST_F(DBDataset, IsEmptyOnceItsTableHasGone) {
    table.reset();
    EXPECT_EQ(ds.DataSet(), nullptr);
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.GetFieldList().isEmpty());
    EXPECT_FALSE(ds.Value(QStringLiteral("code")).isValid());
}

} // namespace
