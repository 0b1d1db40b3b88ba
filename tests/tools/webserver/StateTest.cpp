// Templates, counts and records outlive the server on the same data folder.
#include <nlohmann/json.hpp>

#include "tests/tools/webserver/WebServerFixture.h"

namespace jx::test {

TEST_F(ReferenceWebServer, StatePersistsAcrossARestartOnTheSameDataFolder) {
    const auto created = readEnvelope(httpPost(formUrl("print.newSchema"), R"({"rptid":"","entity":"U0FWRUQ="})").body);
    ASSERT_TRUE(created.root);
    const std::string record = nlohmann::json{{"billno", "单据-1"}, {"rptid", *created.root}, {"ruleid", "R"}}.dump();
    httpPost(countUrl("print.addPrinter", record));
    httpPost(countUrl("print.addPrinter", record));
    server->setPrintedCount("B9", "r9", 7);
    server->putTemplate("r9", "UjlS");
    server->stop();
    EXPECT_EQ(httpPost(formUrl("print.getSchema"), R"({"rptid":"r9"})").status, 0);  // nobody listens
    server.reset();

    server = std::make_unique<tools::ReferenceWebServer>(options());
    server->start();
    EXPECT_EQ(readEnvelope(httpPost(formUrl("print.getSchema"), R"({"rptid":")" + *created.root + R"("})").body).root,
              "U0FWRUQ=");
    EXPECT_EQ(server->templateText("r9"), "UjlS");
    const std::string count = nlohmann::json{{"billno", "单据-1"}, {"rptid", *created.root}}.dump();
    EXPECT_EQ(readEnvelope(httpPost(countUrl("print.getPrintedCount", count)).body).root, "2");
    EXPECT_EQ(server->printedCount("B9", "r9"), 7);
    EXPECT_EQ(server->printRecords().size(), 2u);

    const auto next = readEnvelope(httpPost(formUrl("print.newSchema"), R"({"entity":"TkVX"})").body);
    ASSERT_TRUE(next.root);
    EXPECT_NE(*next.root, *created.root);  // ids are not handed out twice
    EXPECT_EQ(server->templateText(*created.root), "U0FWRUQ=");
}

TEST_F(ReferenceWebServer, StopsAndStartsAgain) {
    server->stop();
    server->stop();  // a second stop is harmless
    server->start();
    server->start();  // so is a second start
    EXPECT_EQ(readEnvelope(httpPost(formUrl("x")).body).errmsg, "unknown service x");
}

TEST_F(ReferenceWebServer, WithoutDataFolderTheStateLivesInMemory) {
    auto options = this->options();
    options.dataDir.clear();
    tools::ReferenceWebServer memory(options);
    memory.putTemplate("m1", "TTE=");
    memory.setPrintedCount("B", "m1", 3);
    memory.start();
    EXPECT_EQ(readEnvelope(httpPost(memory.host() + "/jx/formservice?service=print.getSchema", R"({"rptid":"m1"})").body).root,
              "TTE=");
    EXPECT_EQ(memory.printedCount("B", "m1"), 3);
}

} // namespace jx::test
