// Field definitions of data-set XML: kinds, sizes, formats, names and labels,
// the short and the long form and what each carries over.
#include "tests/support/QtPrinters.h"
#include "ReaderFixture.h"

#include "report/dataset/TQVXMLDataSet.h"
#include "report/engine/data/TFDMemTable.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

namespace {

using jx::test::dataSetXml;
using jx::test::fieldsOf;

struct FieldCase {
    const char* name;
    const char* fields;
    QStringList expected;
};

class FieldDefinitions : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldDefinitions, GiveTheseFields) {
    jx::test::RecordedBoxes boxes;
    const auto loaded = jx::test::loaded(dataSetXml(QString::fromUtf8(GetParam().fields)));
    EXPECT_EQ(fieldsOf(loaded.table()), GetParam().expected);
    EXPECT_TRUE(boxes.shown().empty());
}

const FieldCase kFieldCases[] = {
    {"ShortFormWithoutAttributes", "<f/><f/>", {"__tmp:text:10::__tmp", "__tmp_1:text:10::__tmp_1"}},
    {"BlankNameIsTmp", "<f id='  '/>", {"__tmp:text:10::__tmp"}},
    {"NamesCompareIgnoringCase", "<f id='ID'/><f id='id'/><f id='Id'/>",
     {"ID:text:10::ID", "id_1:text:10::id_1", "Id_2:text:10::Id_2"}},
    {"NameKeptUntrimmed", "<f id=' a '/>", {" a :text:10:: a "}},
    {"KindsByDatatype",
     "<f id='a' dt='text'/><f id='b' dt='文本'/><f id='c' dt='image'/><f id='d' dt='图像'/>"
     "<f id='e' dt='integer'/><f id='f' dt='整数'/><f id='g' dt='decimal' pr='2'/><f id='h' dt='实数' pr='0'/>"
     "<f id='i' dt='attachment' sz='20'/><f id='j' dt='char' sz='3'/><f id='k' dt='字符'/><f id='l' dt='whatever'/>",
     {"a:memo:0::a", "b:memo:0::b", "c:blob:0::c", "d:blob:0::d", "e:integer:0::e", "f:integer:0::f",
      "g:float:0:#0.00:g", "h:float:0:#0.:h", "i:text:255::i", "j:text:3::j", "k:text:10::k", "l:text:10::l"}},
    {"DatatypeIsCaseSensitive", "<f id='a' dt='Integer'/><f id='b' dt='TEXT'/>", {"a:text:10::a", "b:text:10::b"}},
    {"ComboboxIsAMemoWhateverTheType", "<f id='a' dt='integer' et=' combobox '/><f id='b' dt='image' et='ComboBox'/>",
     {"a:memo:0::a", "b:memo:0::b"}},
    {"TextBeatsCombobox", "<f id='a' dt='text' et='x'/>", {"a:memo:0::a"}},
    {"NegativePrecisionGivesNoDecimals", "<f id='a' dt='decimal' pr='-3'/><f id='b' dt='decimal' pr=' 3 '/>",
     {"a:float:0:#0.:a", "b:float:0:#0.000:b"}},
    {"SizesThatAreNoPositiveWholeNumberGiveTen",
     "<f id='a' sz='abc'/><f id='b' sz='0'/><f id='c' sz='-3'/><f id='d' sz='1.5'/><f id='e' sz='99999999999'/>",
     {"a:text:10::a", "b:text:10::b", "c:text:10::c", "d:text:10::d", "e:text:10::e"}},
    {"RecNumIsAlwaysEleven", "<f id='RecNum' sz='4'/><f id='recnum_x'/><f id='RECNUM' dt='attachment'/><f id=' recnum'/>",
     {"RecNum:text:11::RecNum", "recnum_x:text:10::recnum_x", "RECNUM_1:text:11::RECNUM_1", " recnum:text:10:: recnum"}},
    {"SizeIsIgnoredForOtherKinds", "<f id='a' dt='integer' sz='4'/>", {"a:integer:0::a"}},
    {"Labels", "<f id='a' cp='名称'/><f id='b' cp='b'/><f id='c' cp=''/>", {"a:text:10::名称", "b:text:10::b", "c:text:10::c"}},
    {"LastOfARepeatedAttributeCounts", "<f id='a' x:id='b' xmlns:x='urn:x'/>", {"b:text:10::b"}},
    {"LongForm",
     "<field><fieldname>qty</fieldname><datatype>integer</datatype></field>"
     "<field><fieldname>price</fieldname><datatype>decimal</datatype><precision>2</precision></field>",
     {"qty:integer:0::qty", "price:float:0:#0.00:price"}},
    {"LongFormTextIsUntrimmed", "<field><fieldname> n </fieldname><datatype> integer</datatype></field>",
     {" n :text:10:: n "}},
    {"LongFormKeepsMissingPartsOfThePreviousDefinition",
     "<f id='a' dt='decimal' pr='2' cp='金额' sz='5'/>"
     "<field><fieldname>b</fieldname></field>"
     "<field><fieldname>c</fieldname><datatype>varchar</datatype></field>",
     {"a:float:0:#0.00:金额", "b:float:0:#0.00:金额", "c:text:5::金额"}},
    {"LongFormKeepsTheComboboxOfTheLastShortForm",
     "<f id='a' et='COMBOBOX'/><field><fieldname>b</fieldname><datatype>integer</datatype></field>",
     {"a:memo:0::a", "b:memo:0::b"}},
    {"ShortFormResetsWhatTheLongFormSet",
     "<field><fieldname>a</fieldname><datatype>integer</datatype><size>4</size></field><f id='b'/>",
     {"a:integer:0::a", "b:text:10::b"}},
    {"FieldsAfterTheFieldsEndDefineNothing", "<f id='a'/></fields><f id='b'/><field><fieldname>c</fieldname></field><fields>",
     {"a:text:10::a"}},
};

INSTANTIATE_TEST_SUITE_P(Reader, FieldDefinitions, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderFieldNames, SuffixesRunToTenTwentyThreeThenTenTwentyFourUntested) {
    jx::test::RecordedBoxes boxes;
    QString fields;
    for (int i = 0; i < 1025; ++i) fields += QStringLiteral("<f id='x'/>");
    const auto loaded = jx::test::loaded(dataSetXml(fields));
    const QStringList names = fieldsOf(loaded.table());
    ASSERT_EQ(names.size(), 1025);
    EXPECT_EQ(names[0], QStringLiteral("x:text:10::x"));
    EXPECT_EQ(names[1], QStringLiteral("x_1:text:10::x_1"));
    EXPECT_EQ(names[1023], QStringLiteral("x_1023:text:10::x_1023"));
    EXPECT_EQ(names[1024], QStringLiteral("x_1024:text:10::x_1024"));

    // One more: 1024 is used without a test, and the table refuses the duplicate.
    auto sets = std::make_unique<TQVXMLDataSets>();
    EXPECT_EQ(jx::test::failureOf(*sets, dataSetXml(fields + QStringLiteral("<f id='X'/>"))),
              QStringLiteral("错误：Duplicate field name 'X_1024'"));
    EXPECT_EQ(sets->GetItem(0).DataSet()->FieldCount(), 1025);
}

} // namespace
