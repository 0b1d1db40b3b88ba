// Texts nested far deeper than any request: refused when read, masked for
// the logs without running out of stack, and the service goes on serving.
#include "RequestServerFixture.h"

#include "platform/core/Exception.h"
#include "report/JxReport.h"
#include "report/engine/TfrxDesigner.h"
#include "report/request/PrintRequestJson.h"
#include "service/requests/RequestMasking.h"

#include <algorithm>

namespace jx::test {
namespace {

using service::RequestStyle;

const QString kNestingMessage =
    QStringLiteral("打印请求不是有效的 JSON：数组和对象嵌套超过 %1 层").arg(kMaxRequestNesting);

// {"headers": + 40,000 [ + the closing brackets: an 80 KB frame.
QString deepHeaders() {
    return QStringLiteral("{\"headers\":") + QString(40000, QLatin1Char('[')) + QString(40000, QLatin1Char(']')) +
           QLatin1Char('}');
}

// A request whose rptid is an object nested 40,000 deep; with a \u escape,
// which once took the masker down a path of its own.
QString deepRptid() {
    QString text = QStringLiteral(R"({"command":"heartbeat","x":"\u0041","rptid":)");
    for (int i = 0; i < 40000; ++i) text += QStringLiteral(R"({"a":)");
    text += QStringLiteral("1");
    text += QString(40000, QLatin1Char('}'));
    return text + QLatin1Char('}');
}

struct DeepCase {
    const char* name;
    RequestStyle style;
    QString (*frame)();
};

void PrintTo(const DeepCase& c, std::ostream* out) { *out << c.name; }

class DeepTexts : public RequestServerFixture, public ::testing::WithParamInterface<DeepCase> {};

TEST_P(DeepTexts, EndInTheFormatBoxAndTheServiceGoesOn) {
    const DeepCase& c = GetParam();
    startServer(c.style);
    const QString frame = c.frame();
    const Served served = serve(frame);

    ASSERT_FALSE(served.boxes.empty());
    EXPECT_EQ(served.boxes.back().text, QStringLiteral("打印请求格式无效！") + kNestingMessage);
    EXPECT_NE(std::find(served.log.begin(), served.log.end(), Line("Error", kNestingMessage)), served.log.end());
    if (c.style == RequestStyle::TrayService) {
        EXPECT_EQ(served.replies, QStringList{QStringLiteral("你错了")});
    }

    // The same connection, and a new one, are served as before.
    const QString heartbeat = QStringLiteral(R"({"rptid":"1","command":"heartbeat"})");
    const Served after = serve(heartbeat);
    EXPECT_TRUE(after.replies.contains(QStringLiteral("收到心跳")));
    PrintClient second(port());
    ASSERT_TRUE(second.isConnected());
    second.send(heartbeat);
    ASSERT_TRUE(second.waitForReplies(1, 30000));
    EXPECT_TRUE(second.replies().contains(QStringLiteral("收到心跳")));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DeepTexts,
    ::testing::Values(DeepCase{"HeadersBrowserShell", RequestStyle::BrowserShell, &deepHeaders},
                      DeepCase{"RptidBrowserShell", RequestStyle::BrowserShell, &deepRptid},
                      DeepCase{"HeadersTrayService", RequestStyle::TrayService, &deepHeaders},
                      DeepCase{"RptidTrayService", RequestStyle::TrayService, &deepRptid}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeepTextMasking, MasksWithoutParsingAndKeepsTheText) {
    const QString frame = deepHeaders();
    EXPECT_EQ(service::MaskRequestText(frame), frame);  // nothing after "headers" to mask
    const QString secret = QStringLiteral(R"({"headers":[{"name":"Cookie","value":"sid=secret"}],"x":)") +
                           QString(100, QLatin1Char('[')) + QString(100, QLatin1Char(']')) + QLatin1Char('}');
    EXPECT_FALSE(service::MaskRequestText(secret).contains(QStringLiteral("secret")));
}

// The report document reads its request with the same reader.
TEST(DeepTextDataJson, RefusedByTheReportDocument) {
    QObject owner;
    TfrxDesigner designer;
    TJxReport report(&owner);
    try {
        report.setDataJSON(deepRptid());
        ADD_FAILURE() << "a deep request was accepted";
    } catch (const std::exception& e) {
        EXPECT_EQ(messageOf(e), kNestingMessage);
    }
}

struct DepthCase {
    const char* name;
    std::string text;
    int depth;
};

void PrintTo(const DepthCase& c, std::ostream* out) { *out << c.name; }

class NestingDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(NestingDepth, CountsBracketsOutsideStrings) {
    EXPECT_EQ(JsonNestingDepth(GetParam().text), GetParam().depth);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NestingDepth,
    ::testing::Values(DepthCase{"Scalar", "1", 0}, DepthCase{"Request", R"({"a":{"b":[{"c":1}]}})", 4},
                      DepthCase{"BracketsInStrings", R"({"a":"[[[{{{","b":"\"[["})", 1},
                      DepthCase{"Siblings", R"([[1],[2],{"x":[]}])", 3},
                      DepthCase{"StopsPastTheLimit", std::string(1000, '['), kMaxRequestNesting + 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintRequestReader, TakesTheLimitAndRefusesOneMore) {
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
    };
    EXPECT_NO_THROW(ParsePrintRequest(nested(kMaxRequestNesting)));
    try {
        ParsePrintRequest(nested(kMaxRequestNesting + 1));
        ADD_FAILURE() << "one level too deep was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), kNestingMessage);
    }
}

} // namespace
} // namespace jx::test
