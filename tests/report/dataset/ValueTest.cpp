// Values of data-set XML records: "null", blanks, conversions, hexadecimal
// blobs, and records with fewer values than fields.
#include "tests/support/QtPrinters.h"
#include "ReaderFixture.h"

#include "report/dataset/THGContentHandler.h"
#include "report/engine/data/TBlobField.h"
#include "report/engine/data/TFDMemTable.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

namespace {

using jx::test::dataSetXml;
using jx::test::rowsOf;

// Fields in row order: integer i, decimal d with pr 2, s of size 4, m with dt text, and b with dt
// image, which is shown as hexadecimal bytes.
const QString kAllKinds = QStringLiteral(
    "<f id='i' dt='integer'/><f id='d' dt='decimal' pr='2'/><f id='s' sz='4'/><f id='m' dt='text'/>"
    "<f id='b' dt='image'/>");

struct ValueCase {
    const char* name;
    const char* record;  // the "td" elements of one record
    const char* row;     // i|d|s|m|b
};

class Values : public ::testing::TestWithParam<ValueCase> {};

TEST_P(Values, AreStoredSo) {
    jx::test::RecordedBoxes boxes;
    const auto loaded =
        jx::test::loaded(dataSetXml(kAllKinds, QStringLiteral("<tr>%1</tr>").arg(QString::fromUtf8(GetParam().record))));
    // Each case has a single tr, so exactly one row is expected.
    EXPECT_EQ(rowsOf(loaded.table()), QStringList{QString::fromUtf8(GetParam().row)});
    // No message box may appear, even for values that do not convert.
    EXPECT_TRUE(boxes.shown().empty());
}

// "null" is matched case-sensitively. It gives 0 for numbers, empty text, and an empty blob "<>".
// An empty or blank blob stays unset (∅). Odd hex "414" pairs as 41 plus a dropped 4, giving one
// byte 0x41. In IntegerOutOfRange, 99999999999 stores 0, while the decimal 1e3 converts to 1000.
// With nested elements, only text after the last start tag is kept: "a<i>b</i>c" gives "bc".
const ValueCase kValueCases[] = {
    {"Plain", "<td>12</td><td>3.456</td><td>abc</td><td>备注</td><td>4142</td>", "12|3.456|abc|备注|<4142>"},
    {"Null", "<td>null</td><td>null</td><td>null</td><td>null</td><td>null</td>", "0|0|||<>"},
    {"NullIsCaseSensitive", "<td>NULL</td><td>Null</td><td>NULL</td><td>NULL</td><td>NULL</td>", "0|0|NULL|NULL|∅"},
    {"Empty", "<td></td><td/><td></td><td></td><td></td>", "0|0|||∅"},
    {"Blanks", "<td>  </td><td>\t</td><td> x </td><td>\n</td><td>   </td>", "0|0| x |\n|∅"},
    {"NumbersThatDoNotConvertStoreZero", "<td>abc</td><td>1,5</td><td></td><td></td><td></td>", "0|0|||∅"},
    {"NumbersWithBlanksAround", "<td> 7 </td><td> -2.5 </td><td></td><td></td><td></td>", "7|-2.5|||∅"},
    {"IntegerOutOfRange", "<td>99999999999</td><td>1e3</td><td></td><td></td><td></td>", "0|1000|||∅"},
    {"FractionInAnIntegerField", "<td>1.5</td><td>0</td><td></td><td></td><td></td>", "0|0|||∅"},
    {"TextLongerThanItsSizeIsCut", "<td>0</td><td>0</td><td>abcdef</td><td></td><td></td>", "0|0|abcd||∅"},
    {"OddHexIgnoresTheLastDigit", "<td/><td/><td/><td/><td>414</td>", "0|0|||<41>"},
    {"HexInEitherCase", "<td/><td/><td/><td/><td>aBcD0f</td>", "0|0|||<abcd0f>"},
    {"BadHexStoresNothing", "<td/><td/><td/><td/><td>41G2</td>", "0|0|||∅"},
    {"HexAfterABlankStoresNothing", "<td/><td/><td/><td/><td> 4142</td>", "0|0|||∅"},
    {"FewerValuesLeaveTheRestUnset", "<td>5</td><td>1</td>", "5|1|∅|∅|∅"},
    {"EntitiesAndCData", "<td/><td/><td>&lt;&amp;&#x4E2D;</td><td><![CDATA[<b>&amp;]]></td><td/>", "0|0|<&中|<b>&amp;|∅"},
    {"TextOfNestedElementsSinceTheLastStart", "<td/><td/><td>a<i>b</i>c</td><td/><td/>", "0|0|bc||∅"},
};

// Each case's name becomes the test's suffix, so names must be unique and valid for gtest.
INSTANTIATE_TEST_SUITE_P(Reader, Values, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderValues, RecordsKeepTheirOrderAcrossManyRecords) {
    QString records;
    // Each record pairs its index with "v" plus that index. The first and last rows then check
    // both order and count.
    for (int i = 0; i < 500; ++i) records += QStringLiteral("<tr><td>%1</td><td>v%1</td></tr>\n").arg(i);
    const auto loaded = jx::test::loaded(dataSetXml(QStringLiteral("<f id='n' dt='integer'/><f id='v'/>"), records));
    const QStringList rows = rowsOf(loaded.table());
    ASSERT_EQ(rows.size(), 500);
    EXPECT_EQ(rows.first(), QStringLiteral("0|v0"));
    EXPECT_EQ(rows.last(), QStringLiteral("499|v499"));
}

TEST(ReaderValues, LongValuesArriveWhole) {
    // Far beyond one slice of the reader's input and one piece of character data.
    const QString big = QString(100000, u'中') + QStringLiteral("&amp;end");
    // 70000 bytes of 0x5a become 140000 hex digits, all in one td.
    const QString hex = QString::fromLatin1(QByteArray(70000, '\x5a').toHex());
    const auto loaded = jx::test::loaded(dataSetXml(QStringLiteral("<f id='m' dt='text'/><f id='b' dt='image'/>"),
                                                    QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(big, hex)));
    TFDMemTable& t = loaded.table();
    t.First();
    // The "&amp;" after the 100000 characters arrives decoded as "&".
    EXPECT_EQ(t.Fields(0)->AsString(), QString(100000, u'中') + QStringLiteral("&end"));
    EXPECT_EQ(t.Fields(1)->AsBytes(), QByteArray(70000, '\x5a'));
}

TEST(LoadHexToBlob, StoresNothingWhenAPairIsBad) {
    TFDMemTable t;
    auto blob = std::make_unique<TBlobField>();
    blob->setFieldName(QStringLiteral("b"));
    TField* f = t.AddField(std::move(blob));
    t.Open();
    t.Append();
    // Two pairs give the bytes 0x0a and 0xff. Hex digits are accepted in either case.
    LoadHexToBlob(*f, "0aFF");
    EXPECT_EQ(f->AsBytes(), QByteArray("\x0a\xff", 2));
    LoadHexToBlob(*f, " \r\n");  // blank: left alone
    EXPECT_EQ(f->AsBytes(), QByteArray("\x0a\xff", 2));
    // A bad pair throws, and the field keeps its earlier bytes rather than a partial result.
    EXPECT_THROW(LoadHexToBlob(*f, "00zz"), std::exception);
    EXPECT_EQ(f->AsBytes(), QByteArray("\x0a\xff", 2));
    // "7f0" pairs as 7f with the trailing 0 dropped, so the two earlier bytes are replaced by one.
    LoadHexToBlob(*f, "7f0");  // a last single digit is ignored
    EXPECT_EQ(f->AsBytes(), QByteArray("\x7f", 1));
}

} // namespace

