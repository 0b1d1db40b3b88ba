// Failures of a parse: the server's error element, texts that are not
// well-formed, refused definitions and names, values beyond the fields,
// and the error handler's part in the message.
#include "tests/support/QtPrinters.h"
#include "ReaderFixture.h"

#include "report/dataset/LastErrMsg.h"
#include "report/dataset/TQVXMLDataSet.h"
#include "report/dataset/TVBSAXERRORHandler.h"
#include "report/engine/data/TFDMemTable.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

namespace {

using jx::desktop::Icon;
using jx::test::dataSetXml;
using jx::test::failureOf;

struct FailureCase {
    const char* name;
    const char* xml;
    const char* message;
};

class ReaderFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ReaderFailures, EndTheParseWithThisMessage) {
    jx::test::RecordedBoxes boxes;
    TQVXMLDataSets sets;
    EXPECT_EQ(failureOf(sets, QString::fromUtf8(GetParam().xml)), QString::fromUtf8(GetParam().message));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(sets.DataSetNameList().size(), sets.Count());
}

const FailureCase kFailureCases[] = {
    {"NotWellFormed", "<r><dataset id='T'></r>", "错误：mismatched tag at line 1, column 22"},
    {"NoElement", "   ", "错误：no element found at line 1, column 4"},
    {"JunkAfterTheRoot", "<r/><r/>", "错误：junk after document element at line 1, column 5"},
    {"UndefinedEntity", "<r>&nbsp;</r>", "错误：undefined entity at line 1, column 4"},
    {"UnboundPrefix", "<x:r/>", "错误：unbound prefix at line 1, column 1"},
    {"DecimalPrecisionNotAWholeNumber", "<r><dataset id='T'><fields><f id='p' dt='decimal' pr='x'/></fields></dataset></r>",
     "错误：'x' is not a valid integer value"},
    {"DecimalPrecisionEmptyInTheLongForm",
     "<r><dataset id='T'><field><fieldname>p</fieldname><datatype>decimal</datatype><precision/></field></dataset></r>",
     "错误：'' is not a valid integer value"},
    {"RefusedDataSetName", "<r><dataset id='a-b'/></r>", "错误：'a-b' is not a valid component name"},
    {"DataSetNameWithABlank", "<r><dataset id='a b'/></r>", "错误：'a b' is not a valid component name"},
    {"DataSetNameWithALeadingDigit", "<r><dataset id='1a'/></r>", "错误：'1a' is not a valid component name"},
    {"MoreValuesThanFields", "<r><dataset id='T'><fields><f id='a'/></fields><tr><td>1</td><td>2</td></tr></dataset></r>",
     "错误：Field index 1 out of range: table 'T' has 1 fields"},
    {"AValueInATableWithoutFields", "<r><dataset id='T'><fields/><tr><td>1</td></tr></dataset></r>",
     "错误：Field index 0 out of range: table 'T' has 0 fields"},
};

INSTANTIATE_TEST_SUITE_P(Reader, ReaderFailures, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderFailure, ARefusedNameLeavesNoHalfMadeItem) {
    jx::test::RecordedBoxes boxes;
    TQVXMLDataSets sets;
    EXPECT_EQ(failureOf(sets, QStringLiteral("<r><dataset id='A'><fields><f id='a'/></fields><tr><td>1</td></tr>"
                                             "</dataset><dataset id='B.C'/></r>")),
              QStringLiteral("错误：'B.C' is not a valid component name"));
    ASSERT_EQ(sets.Count(), 1);
    EXPECT_EQ(sets.DataSetNameList(), QStringList({"A"}));
    EXPECT_EQ(sets.GetItemName(QStringLiteral("a")), &sets.GetItem(0));
    EXPECT_EQ(sets.GetItemName(QStringLiteral("B.C")), nullptr);
    EXPECT_EQ(jx::test::rowsOf(*sets.GetItem(0).DataSet()), QStringList({"1"}));
}

TEST(ReaderFailure, ServerErrorShowsItsTextThenFailsWithIt) {
    jx::test::RecordedBoxes boxes;
    TQVXMLDataSets sets;
    EXPECT_EQ(failureOf(sets, QStringLiteral("<root><errmsg> 查询失败：表不存在 </errmsg></root>")),
              QStringLiteral("错误： 查询失败：表不存在 "));
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral(" 查询失败：表不存在 "));
    EXPECT_EQ(shown[0].caption, QString());
    EXPECT_EQ(shown[0].icon, Icon::Information);
    EXPECT_EQ(jx::dataset::LastErrMsg(), QStringLiteral(" 查询失败：表不存在 "));
}

TEST(ReaderFailure, ABlankServerErrorIsIgnored) {
    jx::test::RecordedBoxes boxes;
    const auto loaded = jx::test::loaded(QStringLiteral("<root><errmsg> \n\t</errmsg><errmsg/></root>"));
    EXPECT_EQ(loaded.sets->Count(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(ReaderFailure, AServerErrorAfterACompleteDataSetKeepsIt) {
    jx::test::RecordedBoxes boxes;
    TQVXMLDataSets sets;
    EXPECT_EQ(failureOf(sets, QStringLiteral("<r><dataset id='A'><fields><f id='a'/></fields><tr><td>1</td></tr>"
                                             "</dataset><errmsg>超时</errmsg><dataset id='B'/></r>")),
              QStringLiteral("错误：超时"));
    EXPECT_EQ(sets.DataSetNameList(), QStringList({"A"}));
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST(ReaderFailure, AnEarlierServerErrorNeverStandsInForALaterFailure) {
    jx::test::RecordedBoxes boxes;
    TQVXMLDataSets sets;
    EXPECT_EQ(failureOf(sets, QStringLiteral("<r><errmsg>old</errmsg></r>")), QStringLiteral("错误：old"));
    // A later, unrelated failure reports its own message.
    EXPECT_EQ(failureOf(sets, QStringLiteral("<r>")), QStringLiteral("错误：no element found at line 1, column 4"));
    TQVXMLDataSets other;
    EXPECT_EQ(failureOf(other, QStringLiteral("<r><dataset id='-'/></r>")),
              QStringLiteral("错误：'-' is not a valid component name"));
    EXPECT_EQ(jx::dataset::LastErrMsg(), QString());
}

TEST(ReaderFailure, AServerErrorStandsInForTheParserMessageOfItsOwnParse) {
    // The reader stops at the first failure, so within one parse the error
    // element's text is the message; the error handler keeps it so.
    TVBSAXERRORHandler handler;
    jx::dataset::setLastErrMsg(QStringLiteral("服务器错误"));
    QString message = QStringLiteral("not well-formed (invalid token) at line 1, column 2");
    handler.fatalError(message);
    EXPECT_EQ(message, QStringLiteral("服务器错误"));
    jx::dataset::setLastErrMsg(QStringLiteral(" \t"));
    message = QStringLiteral("parser");
    handler.fatalError(message);
    EXPECT_EQ(message, QStringLiteral("parser"));
    jx::dataset::clearLastErrMsg();
}

TEST(ReaderFailure, RecoverableErrorsShowTheLastServerError) {
    jx::test::RecordedBoxes boxes;
    TVBSAXERRORHandler handler;
    QString message = QStringLiteral("the parser's own text");
    jx::dataset::clearLastErrMsg();
    handler.error(message);
    jx::dataset::setLastErrMsg(QStringLiteral("库存不足"));
    handler.error(message);
    handler.ignorableWarning(message);
    jx::dataset::clearLastErrMsg();
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("error:"));
    EXPECT_EQ(shown[1].text, QStringLiteral("error:库存不足"));
    for (const auto& box : shown) {
        EXPECT_EQ(box.caption, QStringLiteral("系统运行提示"));
        EXPECT_EQ(box.icon, Icon::Information);
    }
    EXPECT_EQ(message, QStringLiteral("the parser's own text"));
}

} // namespace
