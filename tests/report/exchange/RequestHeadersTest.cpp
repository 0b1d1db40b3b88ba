#include "platform/core/Exception.h"
#include "report/exchange/RequestHeaders.h"

#include <gtest/gtest.h>

using jx::exchange::HeaderList;
using jx::exchange::Json;
using jx::exchange::requestHeaders;

namespace {

struct Case {
    const char* name;
    const char* headers;  // JSON of serviceParameters/headers
    HeaderList expected;
};

QString h(const char* text) { return QString::fromUtf8(text); }

} // namespace

TEST(RequestHeaders, ApplyTheSkipReplaceAndRemoveRules) {
    const Case cases[] = {
        {"empty array", "[]", {}},
        {"null", "null", {}},
        {"in order", R"([{"name":"X-A","value":"1"},{"name":"X-B","value":"2"}])",
         {{h("X-A"), h("1")}, {h("X-B"), h("2")}}},
        {"exact accept-encoding skipped, other spellings kept",
         R"([{"name":"accept-encoding","value":"gzip"},{"name":"Accept-Encoding","value":"br"},
             {"name":"accept-encodinG","value":"x"}])",
         {{h("accept-encodinG"), h("x")}}},
        {"accept-encoding needs no value", R"([{"name":"accept-encoding"}])", {}},
        {"later same name in other case replaces in place",
         R"([{"name":"X-Token","value":"old"},{"name":"X-B","value":"b"},{"name":"x-token","value":"new"}])",
         {{h("x-token"), h("new")}, {h("X-B"), h("b")}}},
        {"empty value removes the earlier header",
         R"([{"name":"X-A","value":"1"},{"name":"X-B","value":"2"},{"name":"X-a","value":""}])",
         {{h("X-B"), h("2")}}},
        {"empty value without an earlier header sends nothing", R"([{"name":"X-A","value":null}])", {}},
        {"removed then set again goes last",
         R"([{"name":"X-A","value":"1"},{"name":"X-B","value":"2"},{"name":"X-A","value":""},{"name":"X-A","value":"3"}])",
         {{h("X-B"), h("2")}, {h("X-A"), h("3")}}},
        {"values read as text", R"([{"name":"X-N","value":5},{"name":"X-T","value":true},{"name":"X-C","value":"中文"}])",
         {{h("X-N"), h("5")}, {h("X-T"), h("true")}, {h("X-C"), h("中文")}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(requestHeaders(Json::parse(c.headers)), c.expected) << c.name;
    }
}

TEST(RequestHeaders, RefuseElementsThatCannotBecomeAHeader) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"value":"1"}])", "第 1 个元素缺少 name"},
        {R"([{"name":"X-A","value":"1"},{"name":"X-B"}])", "第 2 个元素缺少 value"},
        {R"(["X-A: 1"])", "第 1 个元素缺少 name"},
        {R"([{"name":"","value":"1"}])", "请求头名称无效"},
        {R"([{"name":"X-A: 2\r\nX-B","value":"1"}])", "请求头名称无效"},
        {R"([{"name":"中文","value":"1"}])", "请求头名称无效"},
        {R"([{"name":"X-A","value":"1\r\nX-Injected: yes"}])", "请求头值含有换行符"},
        {R"({"name":"X-A","value":"1"})", "serviceParameters/headers 参数应为数组"},
        {R"("X-A")", "serviceParameters/headers 参数应为数组"},
    };
    for (const auto& [headers, message] : cases) {
        try {
            requestHeaders(Json::parse(headers));
            ADD_FAILURE() << "accepted " << headers;
        } catch (const jx::Exception& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(message)))
                << headers << " -> " << e.message().toStdString();
        }
    }
}
