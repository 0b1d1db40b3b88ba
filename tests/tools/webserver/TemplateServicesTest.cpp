// print.getSchema, print.newSchema and print.modifySchema over HTTP.
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/tools/webserver/WebServerFixture.h"

namespace jx::test {
namespace {

using Json = nlohmann::ordered_json;

// A template text as the clients store it: Base64 lines of 76 characters with CR LF.
std::string templateText(char fill, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += std::string(75, fill) + "/\r\n";
    return text + "QUJD+w==";
}

Json saveRequest(const std::string& rptid, const std::string& entity) {
    Json request;
    request["rptid"] = rptid;
    request["command"] = "printdesign";
    request["rptname"] = "销售出库单";
    request["entity"] = entity;
    request["servicepath"] = "http://127.0.0.1/jx/formservice?from=print";
    request["serviceParameters"] = {{"host", "http://127.0.0.1"}, {"contextpath", "/jx"}};
    return request;
}

EnvelopeReply postEnvelope(const std::string& url, const std::string& body) {
    const HttpResult result = httpPost(url, body);
    EXPECT_EQ(result.status, 200) << result.error;
    EXPECT_NE(result.contentType.find("xml"), std::string::npos) << result.contentType;
    EnvelopeReply reply = readEnvelope(result.body);
    EXPECT_TRUE(reply.wellFormed) << result.body;
    return reply;
}

} // namespace

TEST_F(ReferenceWebServer, SavedTemplatesAreAnsweredExactly) {
    const std::string first = templateText('A', 3);
    const std::string body = saveRequest("", first).dump(2);
    const auto created = postEnvelope(formUrl("print.newSchema"), body);
    ASSERT_TRUE(created.root);
    ASSERT_FALSE(created.errmsg);
    const std::string rptid = *created.root;
    EXPECT_EQ(server->templateText(rptid), first);
    EXPECT_EQ(server->requests().back().body, body);

    const auto second = postEnvelope(formUrl("print.newSchema"), saveRequest(" ", templateText('B', 1)).dump(2));
    ASSERT_TRUE(second.root);
    EXPECT_NE(*second.root, rptid);

    const auto fetched = postEnvelope(formUrl("print.getSchema") + "&a=1&b=2", Json{{"rptid", rptid}}.dump());
    EXPECT_EQ(fetched.root, first);  // CR LF line ends included

    const std::string changed = templateText('C', 2);
    const auto modified = postEnvelope(formUrl("print.modifySchema"), saveRequest(rptid, changed).dump(2));
    EXPECT_EQ(modified.root, rptid);
    EXPECT_EQ(postEnvelope(formUrl("print.getSchema"), Json{{"rptid", rptid}}.dump()).root, changed);
    EXPECT_EQ(server->templateText(rptid), changed);
}

TEST_F(ReferenceWebServer, UnknownTemplateIsAnEmptyRoot) {
    const auto reply = postEnvelope(formUrl("print.getSchema"), R"({"rptid":"no-such-template"})");
    EXPECT_EQ(reply.root, "");
    EXPECT_FALSE(reply.errmsg);
    EXPECT_FALSE(server->templateText("no-such-template"));
}

TEST_F(ReferenceWebServer, TemplateServicesRefuseMalformedBodies) {
    const struct {
        const char* service;
        const char* body;
    } cases[] = {
        {"print.getSchema", "not json"},
        {"print.getSchema", ""},
        {"print.getSchema", "{}"},
        {"print.getSchema", "[\"r1\"]"},
        {"print.newSchema", R"({"rptid":""})"},
        {"print.modifySchema", R"({"rptid":" \t","entity":"QUJD"})"},
        {"print.modifySchema", R"({"entity":"QUJD"})"},
        {"print.modifySchema", R"({"rptid":"r1"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " " + c.body);
        const auto reply = postEnvelope(formUrl(c.service), c.body);
        EXPECT_FALSE(reply.root);
        ASSERT_TRUE(reply.errmsg);
        EXPECT_FALSE(reply.errmsg->empty());
    }
    EXPECT_FALSE(server->templateText("r1"));
}

TEST_F(ReferenceWebServer, UnknownServiceIsNamedInErrmsg) {
    EXPECT_EQ(postEnvelope(formUrl("print.nothing"), "{}").errmsg, "unknown service print.nothing");
    EXPECT_EQ(postEnvelope(server->servicePath(), "").errmsg, "unknown service ");
}

TEST_F(ReferenceWebServer, TemplatesPutDirectlyOrLoadedFromAFolderAreServed) {
    server->putTemplate("r9", "UFVU");
    EXPECT_EQ(postEnvelope(formUrl("print.getSchema"), R"({"rptid":"r9"})").root, "UFVU");

    const auto folder = workDir() / "templates";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "r7.txt", std::ios::binary) << "TE9BREVE\r\n";
    std::ofstream(folder / "出库单.txt", std::ios::binary) << "Q04=";
    std::ofstream(folder / "notes.md", std::ios::binary) << "not a template";
    EXPECT_EQ(server->loadTemplates(folder), 2);
    EXPECT_EQ(server->loadTemplates(workDir() / "missing"), 0);
    EXPECT_EQ(postEnvelope(formUrl("print.getSchema"), R"({"rptid":"r7"})").root, "TE9BREVE\r\n");
    EXPECT_EQ(postEnvelope(formUrl("print.getSchema"), R"({"rptid":"出库单"})").root, "Q04=");
    EXPECT_FALSE(server->templateText("notes"));
}

} // namespace jx::test
