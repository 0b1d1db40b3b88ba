// The pieces the handler reads requests with, and the masking of the texts
// it logs and shows.
#include "platform/core/Exception.h"
#include "service/requests/RequestMasking.h"
#include "service/requests/RequestParams.h"

#include <gtest/gtest.h>

namespace jx::service {
namespace {

TEST(ReadRequiredParam, ReadsValuesAsText) {
    const RequestJson json = ParsePrintRequest(QStringLiteral(
        R"({"s":"A b ","n":12,"f":1.5,"t":true,"o":{"k":[1]},"blank":" ","中文":"值"})"));
    const std::pair<const char*, const char*> expected[] = {
        {"s", "A b "}, {"n", "12"}, {"f", "1.5"}, {"t", "true"}, {"o", R"({"k":[1]})"}, {"blank", " "}, {"中文", "值"}};
    for (const auto& [name, text] : expected)
        EXPECT_EQ(ReadRequiredParam(json, QString::fromUtf8(name)), QString::fromUtf8(text)) << name;
}

TEST(ReadRequiredParam, MissingAndEmptyMembersFailWithTheirMessages) {
    const RequestJson json = ParsePrintRequest(QStringLiteral(R"({"e":"","z":null,"RPTID":"1"})"));
    const std::pair<const char*, const char*> failures[] = {
        {"rptid", "未传递 rptid 参数"}, {"e", "未传递有效的 e 参数"}, {"z", "未传递有效的 z 参数"}};
    for (const auto& [name, message] : failures) {
        try {
            ReadRequiredParam(json, QString::fromUtf8(name));
            ADD_FAILURE() << name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
    }
    for (const char* notObject : {"[]", "\"rptid\"", "3", "null"})
        EXPECT_THROW(ReadRequiredParam(ParsePrintRequest(QString::fromUtf8(notObject)), QStringLiteral("rptid")),
                     Exception)
            << notObject;
}

TEST(FoldAsciiLower, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(FoldAsciiLower(QStringLiteral("HeartBEAT")), QStringLiteral("heartbeat"));
    EXPECT_EQ(FoldAsciiLower(QStringLiteral("PRİNT ÄÖ")), QStringLiteral("prİnt ÄÖ"));
    EXPECT_EQ(FoldAsciiLower(QStringLiteral("ＰＲＩＮＴ")), QStringLiteral("ＰＲＩＮＴ"));  // full-width stays
}

struct MaskCase {
    const char* name;
    QString text;
    QString masked;
};

void PrintTo(const MaskCase& c, std::ostream* out) { *out << c.name; }

class MaskRequestTextTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskRequestTextTest, MasksHeaderValuesOnly) { EXPECT_EQ(MaskRequestText(GetParam().text), GetParam().masked); }

INSTANTIATE_TEST_SUITE_P(
    Texts, MaskRequestTextTest,
    ::testing::Values(
        MaskCase{"NothingToMaskStaysByteForByte", QStringLiteral(R"({ "rptid" : "1",  "command":"print" })"),
                 QStringLiteral(R"({ "rptid" : "1",  "command":"print" })")},
        MaskCase{"HeaderValues",
                 QStringLiteral(R"({"rptid":"1","serviceParameters":{"host":"h","headers":[{"name":"Cookie","value":"a=b"},)"
                                R"({"name":"X-Token","value":"t"},{"name":"Empty","value":""}]},"command":"print"})"),
                 QStringLiteral(R"({"rptid":"1","serviceParameters":{"host":"h","headers":[{"name":"Cookie","value":"***"},)"
                                R"({"name":"X-Token","value":"***"},{"name":"Empty","value":""}]},"command":"print"})")},
        MaskCase{"EscapedHeadersName",
                 QStringLiteral(R"({"serviceParameters":{"head\u0065rs":[{"name":"Cookie","value":"x"}]}})"),
                 QStringLiteral(R"({"serviceParameters":{"headers":[{"name":"Cookie","value":"***"}]}})")},
        MaskCase{"HeadersAnywhereAnyCase", QStringLiteral(R"({"x":{"Headers":{"Cookie":"c","n":1}}})"),
                 QStringLiteral(R"({"x":{"Headers":{"Cookie":"***","n":"***"}}})")},
        // Names are compared as Qt folds case: capitals, and "ſ" standing for "s".
        MaskCase{"HeadersInCapitalsWithALongS", QStringLiteral(R"({"x":{"HEADERſ":{"Cookie":"c"}}})"),
                 QStringLiteral(R"({"x":{"HEADERſ":{"Cookie":"***"}}})")},
        MaskCase{"NotJson", QStringLiteral(R"({"serviceParameters":{"headers":[{"name":"Cookie","value":"sid=1"}]})"),
                 QStringLiteral(R"({"serviceParameters":{"headers":[{"name":"Cookie","value":"***"}]})")},
        MaskCase{"NotJsonCutInsideTheValue", QStringLiteral(R"({"headers":[{"name":"Cookie","value":"sid=1)"),
                 QStringLiteral(R"({"headers":[{"name":"Cookie","value":"***")")},
        MaskCase{"NotJsonValueKeyAnywhere", QStringLiteral(R"(heartbeat "value":"x")"),
                 QStringLiteral(R"(heartbeat "value":"***")")},
        MaskCase{"NotJsonWithoutSecrets", QStringLiteral(R"(heartbeat {"rptid":'1', command: print})"),
                 QStringLiteral(R"(heartbeat {"rptid":'1', command: print})")},
        MaskCase{"ObjectLiteral", QStringLiteral(R"({rptid:'a',headers:[{name:'Cookie',value:'SECRET'}]})"),
                 QStringLiteral(R"({rptid:'a',headers:[{name:'Cookie',value:'***'}]})")},
        MaskCase{"ObjectLiteralBareValues", QStringLiteral(R"({rptid:a, headers:[{name:Cookie, value:SECRET}], x:1})"),
                 QStringLiteral(R"({rptid:a, headers:[{name:Cookie, value:***}], x:1})")},
        MaskCase{"ObjectLiteralHeaderNamesAsKeys",
                 QStringLiteral(R"({headers:{'X-Custom':'abc', Accept: 'json'}, command:'print'})"),
                 QStringLiteral(R"({headers:{'X-Custom':'***', Accept: '***'}, command:'print'})")},
        MaskCase{"SecretWordsAnyCaseQuotedOrNot",
                 QStringLiteral(R"({"AuthToken":"t1", sessionId: s2, 'Password':'p3', Authorization = Basic x, rptid:1)"),
                 QStringLiteral(R"({"AuthToken":"***", sessionId: ***, 'Password':'***', Authorization = ***, rptid:1)")},
        MaskCase{"ObjectLiteralQueries",
                 QStringLiteral(R"({servicepath:'http://h/x?token=t&id=5', serviceParameters:{parameters:[{userid:'u1'}]}, n:2})"),
                 QStringLiteral(R"({servicepath:'http://h/x?token=***&id=***', serviceParameters:{parameters:[{userid:'***'}]}, n:2})")},
        MaskCase{"CutOffSecret", QStringLiteral(R"({rptid:'a', cookie:'sid=1)"),
                 QStringLiteral(R"({rptid:'a', cookie:'***')")},
        MaskCase{"ServicePathQueryValues",
                 QStringLiteral(R"({"rptid":"1","servicepath":"http://h/c/s?a=1&token=secret&empty=&flag"})"),
                 QStringLiteral(R"({"rptid":"1","servicepath":"http://h/c/s?a=***&token=***&empty=&flag"})")},
        MaskCase{"ServiceParametersValues",
                 QStringLiteral(R"({"serviceParameters":{"host":"h","parameters":[{"userid":"u1"},{"name":"张三","n":5}]}})"),
                 QStringLiteral(R"({"serviceParameters":{"host":"h","parameters":[{"userid":"***"},{"name":"***","n":"***"}]}})")},
        MaskCase{"ServicePathWithoutQueryStays", QStringLiteral(R"({"servicepath":"http://h/c/s"})"),
                 QStringLiteral(R"({"servicepath":"http://h/c/s"})")},
        MaskCase{"Empty", QString(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace jx::service
