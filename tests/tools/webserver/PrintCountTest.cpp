// print.getPrintedCount and print.addPrinter: the content parameter in, counts and records kept.
#include <nlohmann/json.hpp>

#include "tests/tools/webserver/WebServerFixture.h"

namespace jx::test {
namespace {

using Json = nlohmann::ordered_json;

bool operator==(const tools::PrintRecord& a, const tools::PrintRecord& b) {
    return a.billno == b.billno && a.rptid == b.rptid && a.ruleid == b.ruleid;
}

} // namespace

TEST_F(ReferenceWebServer, PrintCountsStartAtZeroAndFollowAddPrinter) {
    const std::string billno = "XS-2024/001 出库 & +";
    const std::string count = Json{{"billno", billno}, {"rptid", "r1"}}.dump();
    const auto countNow = [&] { return readEnvelope(httpPost(countUrl("print.getPrintedCount", count) + "&a=1&b=2").body); };

    EXPECT_EQ(countNow().root, "0");
    server->setPrintedCount(billno, "r1", 41);
    EXPECT_EQ(countNow().root, "41");

    const std::string record = Json{{"billno", billno}, {"rptid", "r1"}, {"ruleid", "规则 1"}}.dump();
    const HttpResult added = httpPost(countUrl("print.addPrinter", record));
    EXPECT_EQ(added.status, 200);
    EXPECT_EQ(readEnvelope(added.body).root, "1");
    EXPECT_EQ(countNow().root, "42");
    EXPECT_EQ(server->printedCount(billno, "r1"), 42);
    EXPECT_EQ(server->printedCount(billno, "r2"), 0);
    EXPECT_EQ(readEnvelope(httpPost(countUrl("print.getPrintedCount", Json{{"billno", billno}, {"rptid", "r2"}}.dump())).body).root,
              "0");

    httpPost(countUrl("print.addPrinter", Json{{"billno", "B2"}, {"rptid", "r1"}, {"ruleid", ""}}.dump()));
    const auto records = server->printRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE((records[0] == tools::PrintRecord{billno, "r1", "规则 1"}));
    EXPECT_TRUE((records[1] == tools::PrintRecord{"B2", "r1", ""}));
    EXPECT_EQ(server->printedCount("B2", "r1"), 1);
}

TEST_F(ReferenceWebServer, PrintCountServicesRefuseBadContent) {
    const std::string target = server->servicePath() + "&service=";
    const std::string cases[] = {
        target + "print.getPrintedCount",
        target + "print.getPrintedCount&content=not+json",
        target + "print.getPrintedCount&content=" + urlEncode(R"({"rptid":"r1"})"),
        target + "print.addPrinter",
        target + "print.addPrinter&content=" + urlEncode(R"({"billno":"B"})"),
        target + "print.addPrinter&content=" + urlEncode(R"(["B","r1"])"),
    };
    for (const auto& url : cases) {
        SCOPED_TRACE(url);
        const HttpResult result = httpPost(url);
        EXPECT_EQ(result.status, 200);
        const auto reply = readEnvelope(result.body);
        EXPECT_FALSE(reply.root);
        ASSERT_TRUE(reply.errmsg);
        EXPECT_FALSE(reply.errmsg->empty());
    }
    EXPECT_TRUE(server->printRecords().empty());
}

} // namespace jx::test
