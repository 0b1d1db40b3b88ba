// Failures set per service: 500, <errmsg>, redirect; redirected requests are served.
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

#include "tests/tools/webserver/WebServerFixture.h"

namespace jx::test {
namespace {

using tools::FailureMode;

struct ServiceCall {
    std::string service;  // as setFailure names it
    std::string url;
    std::string body;
    // Whether a reply is the service's normal answer.
    std::function<bool(const HttpResult&)> normal;
};

bool rootReply(const HttpResult& result) {
    const auto reply = readEnvelope(result.body);
    return result.status == 200 && reply.root && !reply.errmsg;
}

std::string pictureBytes() {
    std::ifstream in(examplesDir() / "webserver" / "pictures" / "logo.png", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FailureCalls {
public:
    explicit FailureCalls(const tools::ReferenceWebServer& server) {
        const std::string form = server.host() + server.contextPath() + "/formservice?service=";
        const std::string count = nlohmann::json{{"billno", "B1"}, {"rptid", "r1"}}.dump();
        const std::string record = nlohmann::json{{"billno", "B1"}, {"rptid", "r1"}, {"ruleid", "x"}}.dump();
        calls = {
            {"print.getSchema", form + "print.getSchema", R"({"rptid":"r1"})", rootReply},
            {"print.newSchema", form + "print.newSchema", R"({"rptid":"","entity":"QUJD"})", rootReply},
            {"print.modifySchema", form + "print.modifySchema", R"({"rptid":"r1","entity":"QUJD"})", rootReply},
            {"db.openDatasetfromSQL", form + "db.openDatasetfromSQL", QByteArray("select 1 as n").toBase64().toStdString(),
             [](const HttpResult& r) { return r.status == 200 && readDataset(r.body).rows.size() == 1; }},
            {"print.getPrintedCount", server.servicePath() + "&service=print.getPrintedCount&content=" + urlEncode(count), "",
             rootReply},
            {"print.addPrinter", server.servicePath() + "&service=print.addPrinter&content=" + urlEncode(record), "",
             rootReply},
            {"picture", server.pictureBase() + "logo.png", "",
             [](const HttpResult& r) { return r.status == 200 && r.body == pictureBytes(); }},
        };
    }
    std::vector<ServiceCall> calls;
};

} // namespace

TEST_F(ReferenceWebServer, FailureModesAnswerAsSetPerService) {
    const FailureCalls table(*server);
    for (const auto& call : table.calls) {
        SCOPED_TRACE(call.service);
        ASSERT_TRUE(call.normal(httpPost(call.url, call.body)));

        server->setFailure(call.service, FailureMode::Status500, "数据库连接失败");
        HttpResult result = httpPost(call.url, call.body);
        EXPECT_EQ(result.status, 500);
        EXPECT_EQ(result.body, "数据库连接失败");
        for (const auto& other : table.calls)  // the others go on working
            if (other.service != call.service) {
                EXPECT_TRUE(other.normal(httpPost(other.url, other.body))) << other.service;
            }

        server->setFailure(call.service, FailureMode::ErrMsg, "没有权限");
        result = httpPost(call.url, call.body);
        EXPECT_EQ(result.status, 200);
        EXPECT_EQ(readEnvelope(result.body).errmsg, "没有权限");

        server->setFailure(call.service, FailureMode::ErrMsg);
        EXPECT_EQ(readEnvelope(httpPost(call.url, call.body).body).errmsg, "simulated failure of " + call.service);

        server->setFailure(call.service, FailureMode::Redirect);
        server->clearRequests();
        result = httpPost(call.url, call.body);
        EXPECT_EQ(result.status, 302);
        const char* separator = call.service == "picture" ? "?" : "&";
        EXPECT_EQ(result.location, call.url + separator + "redirected=1");
        result = httpCall({"POST", call.url, call.body, {}, true});
        EXPECT_TRUE(call.normal(result)) << result.status << " " << result.body;
        const auto requests = server->requests();
        ASSERT_EQ(requests.size(), 3u);  // refused, then refused and followed
        EXPECT_EQ(requests[2].method, "POST");
        EXPECT_EQ(requests[2].body, call.body);

        server->setFailure(call.service, FailureMode::None);
        EXPECT_TRUE(call.normal(httpPost(call.url, call.body)));
        server->setFailure(call.service, FailureMode::Status500);
        server->clearFailures();
        EXPECT_TRUE(call.normal(httpPost(call.url, call.body)));
    }
}

TEST_F(ReferenceWebServer, FailureOfAnUnknownServiceNameTakesEffectForIt) {
    server->setFailure("print.other", FailureMode::Status500, "down");
    const HttpResult result = httpPost(formUrl("print.other"));
    EXPECT_EQ(result.status, 500);
    EXPECT_EQ(result.body, "down");
    EXPECT_EQ(readEnvelope(httpPost(formUrl("print.else")).body).errmsg, "unknown service print.else");
}

} // namespace jx::test
