#include "tests/tools/webserver/WebServerFixture.h"

#include <QByteArray>
#include <cstdlib>

namespace jx::test {

std::filesystem::path sourceDir() {
    const char* dir = std::getenv("JX_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path(JX_TEST_SOURCE_DIR);
}

std::filesystem::path examplesDir() { return sourceDir() / "examples"; }

std::filesystem::path binaryDir() {
    const char* dir = std::getenv("JX_BINARY_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path(JX_TEST_BINARY_DIR);
}

void ReferenceWebServer::SetUp() {
    ASSERT_TRUE(dir.isValid());
    options_ = tools::ReferenceWebServer::exampleOptions(examplesDir(), workDir());
    server = std::make_unique<tools::ReferenceWebServer>(options_);
    server->start();
    ASSERT_NE(server->port(), 0);
}

std::string ReferenceWebServer::formUrl(const std::string& service) const {
    return server->host() + server->contextPath() + "/formservice?service=" + service;
}

std::string ReferenceWebServer::countUrl(const std::string& service, const std::string& contentJson) const {
    return server->servicePath() + "&service=" + service + "&content=" + urlEncode(contentJson);
}

HttpResult ReferenceWebServer::postSql(const std::string& sql) const {
    return httpPost(formUrl("db.openDatasetfromSQL"), QByteArray::fromStdString(sql).toBase64().toStdString());
}

DatasetReply ReferenceWebServer::querySql(const std::string& sql) const {
    const HttpResult result = postSql(sql);
    EXPECT_EQ(result.status, 200) << result.error << result.body;
    DatasetReply reply = readDataset(result.body);
    EXPECT_TRUE(reply.wellFormed) << reply.error << "\n" << result.body;
    return reply;
}

} // namespace jx::test
