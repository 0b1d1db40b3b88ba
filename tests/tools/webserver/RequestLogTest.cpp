// What the server records of each request, and how it talks HTTP.
#include <atomic>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/Exception.h"
#include "tests/tools/webserver/WebServerFixture.h"

namespace jx::test {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

const std::string kUserAgent =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727; .NET CLR 3.0.4506.2152; "
    ".NET CLR 3.5.30729)";

std::string requestText(const std::string& target, const Headers& headers, const std::string& body) {
    std::string text = "POST " + target + " HTTP/1.1\r\n";
    for (const auto& [name, value] : headers) text += name + ": " + value + "\r\n";
    return text + "\r\n" + body;
}

int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

} // namespace

TEST_F(ReferenceWebServer, RecordsHeadersInTheOrderAndSpellingReceived) {
    const std::string body = R"({"rptid":"销售单"})";
    const std::string target = "/jx/formservice?service=print.getSchema&a=1&b=%E4%B8%AD+x";
    const Headers headers = {
        {"Host", "127.0.0.1:" + std::to_string(server->port())},
        {"User-Agent", kUserAgent},
        {"content-TYPE", "application/json; charset=utf-8"},
        {"X-Custom", "one"},
        {"Accept-Language", "zh-cn"},
        {"x-custom", "two"},
        {"Accept", "text/html, */*; q=0.01"},
        {"Content-Length", std::to_string(body.size())},
        {"Connection", "close"},
    };
    const std::string reply = rawExchange(server->port(), requestText(target, headers, body));
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    EXPECT_NE(reply.find("<root></root>"), std::string::npos) << reply;

    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests.front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, target);
    EXPECT_EQ(request.headers, headers);
    EXPECT_EQ(request.body, body);
    EXPECT_EQ(request.header("USER-AGENT"), kUserAgent);
    EXPECT_EQ(request.header("x-CUSTOM"), "one");
    EXPECT_EQ(request.headerValues("X-Custom"), (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(request.header("Cookie"));
    EXPECT_TRUE(request.headerValues("Cookie").empty());
}

TEST_F(ReferenceWebServer, AnswersSeveralRequestsOnOneKeptConnection) {
    const std::string host = "127.0.0.1:" + std::to_string(server->port());
    const std::string first = requestText("/jx/formservice?service=print.getSchema", {{"Host", host}, {"Content-Length", "13"}},
                                          R"({"rptid":"x"})");
    const std::string second = requestText("/jx/formservice?service=nothing",
                                           {{"Host", host}, {"Content-Length", "0"}, {"Connection", "close"}}, "");
    const std::string reply = rawExchange(server->port(), first + second);
    EXPECT_EQ(countOf(reply, "HTTP/1.1 200"), 2) << reply;
    EXPECT_NE(reply.find("<errmsg>unknown service nothing</errmsg>"), std::string::npos) << reply;
    EXPECT_EQ(server->requests().size(), 2u);
}

TEST_F(ReferenceWebServer, AnswersUnreadableRequestsWith400AndGoesOn) {
    const std::string reply = rawExchange(server->port(), "POST /jx/formservice?service=x&a=b c HTTP/1.1\r\nHost: x\r\n"
                                                          "Content-Length: 0\r\n\r\n");
    EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << reply;
    EXPECT_TRUE(server->requests().empty());
    // Bytes beyond ASCII in the target are taken as they stand.
    const std::string target = "/jx/formservice?service=print.getSchema&name=中文";
    const std::string ok = rawExchange(server->port(), requestText(target, {{"Host", "x"}, {"Content-Length", "2"},
                                                                            {"Connection", "close"}}, "{}"));
    EXPECT_EQ(ok.rfind("HTTP/1.1 200", 0), 0u) << ok;
    ASSERT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(server->requests()[0].target, target);
}

TEST_F(ReferenceWebServer, TakesLargeBodiesAnnouncedWithExpectContinue) {
    nlohmann::json request = {{"rptid", ""}, {"entity", std::string(3 * 1024 * 1024, 'Q')}};
    const HttpResult result = httpCall({"POST", formUrl("print.newSchema"), request.dump(2), {"Expect: 100-continue"}, false});
    ASSERT_EQ(result.status, 200) << result.error;
    const auto reply = readEnvelope(result.body);
    ASSERT_TRUE(reply.root) << result.body;
    EXPECT_EQ(server->templateText(*reply.root), request["entity"].get<std::string>());
    EXPECT_EQ(server->requests().back().header("Expect"), "100-continue");
}

TEST_F(ReferenceWebServer, LogsConcurrentRequestsAndTellsTheObserver) {
    std::atomic<int> observed{0};
    server->setRequestObserver([&](const tools::ReceivedRequest& request) {
        if (request.target.find("print.getPrintedCount") != std::string::npos) ++observed;
    });
    constexpr int kThreads = 4;
    constexpr int kEach = 10;
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const std::string content = nlohmann::json{{"billno", "B" + std::to_string(t)}, {"rptid", "r"}}.dump();
                const HttpResult result = httpPost(countUrl("print.getPrintedCount", content));
                if (result.status == 200 && readEnvelope(result.body).root == "0") ++answered;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(answered, kThreads * kEach);
    EXPECT_EQ(observed, kThreads * kEach);
    EXPECT_EQ(server->requests().size(), static_cast<std::size_t>(kThreads * kEach));
    server->clearRequests();
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(ReferenceWebServer, AddressesFollowThePortAndContextPath) {
    const std::string host = "http://127.0.0.1:" + std::to_string(server->port());
    EXPECT_EQ(server->host(), host);
    EXPECT_EQ(server->contextPath(), "/jx");
    EXPECT_EQ(server->servicePath(), host + "/jx/formservice?from=print");
    EXPECT_EQ(server->pictureBase(), host + "/jx/pictures/");

    auto options = this->options();
    options.contextPath = "/erp/web";
    options.dataDir = workDir() / "other";
    tools::ReferenceWebServer other(options);
    other.start();
    EXPECT_NE(other.port(), server->port());
    EXPECT_EQ(other.servicePath(), other.host() + "/erp/web/formservice?from=print");
    EXPECT_EQ(readEnvelope(httpPost(other.host() + "/erp/web/formservice?service=x").body).errmsg, "unknown service x");
    EXPECT_EQ(httpPost(other.host() + "/jx/formservice?service=x").status, 404);
    EXPECT_EQ(httpPost(server->host() + "/elsewhere").status, 404);
    EXPECT_EQ(httpCall({"PUT", formUrl("print.getSchema"), "{}", {}, false}).status, 405);
}

TEST_F(ReferenceWebServer, RefusesToStartOnAPortInUse) {
    auto options = this->options();
    options.port = server->port();
    options.dataDir = workDir() / "second";
    tools::ReferenceWebServer second(options);
    EXPECT_THROW(second.start(), jx::Exception);
}

} // namespace jx::test
