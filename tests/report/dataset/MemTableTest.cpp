// The memory table: structure, appending, navigation and typed values.
#include "tests/support/QtPrinters.h"
#include "platform/core/Exception.h"
#include "report/engine/data/TBlobField.h"
#include "report/engine/data/TFDMemTable.h"
#include "report/engine/data/TFloatField.h"
#include "report/engine/data/TIntegerField.h"
#include "report/engine/data/TMemoField.h"
#include "report/engine/data/TWideStringField.h"

#include <gtest/gtest.h>

namespace {

template <typename F, typename... A>
TField* add(TFDMemTable& t, const QString& name, A... args) {
    auto f = std::make_unique<F>(args...);
    f->setFieldName(name);
    return t.AddField(std::move(f));
}

QString message(const std::function<void()>& f) {
    try {
        f();
    } catch (const jx::Exception& e) {
        return e.message();
    }
    return QStringLiteral("<no failure>");
}

class MemTable : public ::testing::Test {
protected:
    void SetUp() override {
        t.setName(QStringLiteral("Main"));
        text = add<TWideStringField>(t, QStringLiteral("Name"), 4);
        memo = add<TMemoField>(t, QStringLiteral("Note"));
        blob = add<TBlobField>(t, QStringLiteral("Pic"));
        integer = add<TIntegerField>(t, QStringLiteral("Qty"));
        real = static_cast<TFloatField*>(add<TFloatField>(t, QStringLiteral("Price")));
    }
    TFDMemTable t;
    TField* text;
    TField* memo;
    TField* blob;
    TField* integer;
    TFloatField* real;
};

TEST_F(MemTable, FieldsJoinInOrderAndAreFoundIgnoringCase) {
    ASSERT_EQ(t.FieldCount(), 5);
    EXPECT_EQ(t.Fields(0), text);
    EXPECT_EQ(t.Fields(4), real);
    EXPECT_EQ(real->Index(), 4);
    EXPECT_EQ(t.FindField(QStringLiteral("qTY")), integer);
    EXPECT_EQ(t.FindField(QStringLiteral("missing")), nullptr);
    EXPECT_EQ(message([&] { t.FieldByName(QStringLiteral("missing")); }),
              QStringLiteral("Table 'Main': field 'missing' not found"));
    EXPECT_EQ(message([&] { t.Fields(5); }), QStringLiteral("Field index 5 out of range: table 'Main' has 5 fields"));
    EXPECT_EQ(message([&] { t.Fields(-1); }), QStringLiteral("Field index -1 out of range: table 'Main' has 5 fields"));
}

TEST_F(MemTable, RefusesDuplicateNamesAndFieldsWhileOpen) {
    EXPECT_EQ(message([&] { add<TIntegerField>(t, QStringLiteral("NAME")); }),
              QStringLiteral("Duplicate field name 'NAME'"));
    t.Open();
    EXPECT_EQ(message([&] { add<TIntegerField>(t, QStringLiteral("Other")); }),
              QStringLiteral("Table 'Main': fields cannot be added while it is open"));
    EXPECT_EQ(t.FieldCount(), 5);
}

TEST_F(MemTable, AppendPostAndWalk) {
    EXPECT_EQ(message([&] { t.Append(); }), QStringLiteral("Table 'Main' is not open"));
    t.Open();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(message([&] { text->setAsString(QStringLiteral("x")); }),
              QStringLiteral("Field 'Name': the table is not appending a record"));

    for (int i = 1; i <= 3; ++i) {
        t.Append();
        integer->setAsInteger(i);
        if (i != 2) text->setAsString(QStringLiteral("r%1").arg(i));
        t.Post();
    }
    t.Append();
    integer->setAsInteger(99);
    t.Cancel();  // dropped
    EXPECT_EQ(t.RecordCount(), 3);

    QStringList seen;
    for (t.First(); !t.Eof(); t.Next()) {
        seen << QStringLiteral("%1:%2:%3").arg(t.RecNo()).arg(integer->AsString(), text->IsNull() ? "null" : text->AsString());
    }
    EXPECT_EQ(seen, QStringList({"1:1:r1", "2:2:null", "3:3:r3"}));
    EXPECT_EQ(t.RecNo(), 3);  // stays on the last record at the end

    t.Close();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_TRUE(text->IsNull());
}

TEST_F(MemTable, AppendPostsAPendingRecordAndOverwritesKeepOnlyTheLastValue) {
    t.Open();
    t.Append();
    text->setAsString(QStringLiteral("abcd"));
    text->setAsString(QStringLiteral("ab"));
    memo->setAsString(QStringLiteral("first"));
    memo->Clear();
    t.Append();  // posts the first record
    text->setAsString(QStringLiteral("cd"));
    t.Post();
    t.First();
    EXPECT_EQ(text->AsString(), QStringLiteral("ab"));
    EXPECT_TRUE(memo->IsNull());
    t.Next();
    EXPECT_EQ(text->AsString(), QStringLiteral("cd"));
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(MemTable, TypedValues) {
    t.Open();
    t.Append();
    text->setAsString(QStringLiteral("长文本超出"));  // 5 characters, size 4
    memo->setAsString(QStringLiteral("多行\n备注 ✓"));
    blob->setAsBytes(QByteArray("\x00\xff\x41", 3));
    integer->setAsString(QStringLiteral(" -42 "));
    real->setAsString(QStringLiteral("3.14159"));
    real->setDisplayFormat(QStringLiteral("#0.00"));
    t.Post();

    EXPECT_EQ(text->AsString(), QStringLiteral("长文本超"));
    EXPECT_EQ(text->Value(), QVariant(QStringLiteral("长文本超")));
    EXPECT_EQ(memo->AsString(), QStringLiteral("多行\n备注 ✓"));
    EXPECT_EQ(blob->AsBytes(), QByteArray("\x00\xff\x41", 3));
    EXPECT_EQ(blob->Value(), QVariant(QByteArray("\x00\xff\x41", 3)));
    EXPECT_EQ(integer->AsInteger(), -42);
    EXPECT_EQ(integer->AsString(), QStringLiteral("-42"));
    EXPECT_DOUBLE_EQ(real->AsFloat(), 3.14159);
    EXPECT_EQ(real->AsString(), QStringLiteral("3.14159"));
    EXPECT_EQ(real->DisplayText(), QStringLiteral("3.14"));
    EXPECT_EQ(real->AsInteger(), 3);
    EXPECT_TRUE(memo->IsBlob());
    EXPECT_TRUE(blob->IsBlob());
    EXPECT_FALSE(text->IsBlob());
}

TEST_F(MemTable, TextCutNeverSplitsASurrogatePair) {
    t.Open();
    t.Append();
    text->setAsString(QStringLiteral("abc") + QString::fromUcs4(U"\U00020000x"));
    EXPECT_EQ(text->AsString(), QStringLiteral("abc"));
}

TEST_F(MemTable, NumbersThatDoNotConvertThrowAndStoreNothing) {
    t.Open();
    t.Append();
    const char* badIntegers[] = {"abc", "1.5", "2147483648", "", "1 2"};
    for (const char* text : badIntegers) {
        SCOPED_TRACE(text);
        EXPECT_EQ(message([&] { integer->setAsString(QString::fromUtf8(text)); }),
                  QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(text)));
        EXPECT_TRUE(integer->IsNull());
    }
    const char* badFloats[] = {"abc", "1,5", "", "inf", "nan", "1e999"};
    for (const char* f : badFloats) {
        SCOPED_TRACE(f);
        EXPECT_EQ(message([&] { real->setAsString(QString::fromUtf8(f)); }),
                  QStringLiteral("'%1' is not a valid floating point value").arg(QString::fromUtf8(f)));
        EXPECT_TRUE(real->IsNull());
    }
    real->setAsString(QStringLiteral(" 1.5e3 "));
    EXPECT_DOUBLE_EQ(real->AsFloat(), 1500.0);
}

TEST(MemTableLabel, LabelReadsAsTheNameWhenEmptyOrEqual) {
    TWideStringField f(10);
    f.setFieldName(QStringLiteral("code"));
    EXPECT_EQ(f.DisplayLabel(), QStringLiteral("code"));
    f.setDisplayLabel(QStringLiteral("编码"));
    EXPECT_EQ(f.DisplayLabel(), QStringLiteral("编码"));
    f.setDisplayLabel(QStringLiteral("code"));
    f.setFieldName(QStringLiteral("renamed"));
    EXPECT_EQ(f.DisplayLabel(), QStringLiteral("renamed"));
}

TEST(MemTableName, RefusedNameLeavesTheOldOne) {
    TFDMemTable t;
    t.setName(QStringLiteral("订单_1"));
    EXPECT_EQ(message([&] { t.setName(QStringLiteral("a-b")); }), QStringLiteral("'a-b' is not a valid component name"));
    EXPECT_EQ(t.Name(), QStringLiteral("订单_1"));
}

TEST(FloatDisplayFormat, Patterns) {
    struct Case {
        const char* format;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {"#0.00", 3.14159, "3.14"},   {"#0.00", 2.5, "2.50"},     {"#0.", 3.7, "4"},
        {"#0.", 0.0, "0"},            {"#0.000", -0.0004, "0.000"}, {"#0.0", -1.26, "-1.3"},
        {"#,##0.00", 1234567.891, "1,234,567.89"}, {"#.##", 0.5, ".5"}, {"", 0.1, "0.1"},
        {"0.00E+00", 12.0, "12"},
    };
    TFDMemTable t;
    auto* f = static_cast<TFloatField*>(add<TFloatField>(t, QStringLiteral("v")));
    t.Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        t.Append();
        f->setDisplayFormat(QString::fromUtf8(c.format));
        f->setAsFloat(c.value);
        EXPECT_EQ(f->DisplayText(), QString::fromUtf8(c.shown));
        t.Post();
    }
}

} // namespace
