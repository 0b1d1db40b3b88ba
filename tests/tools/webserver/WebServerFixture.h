#pragma once
// A reference web server with the example data on a free port, in a
// temporary folder of its own.
#include <filesystem>
#include <memory>
#include <string>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/tools/webserver/HttpTestClient.h"
#include "tests/tools/webserver/ReplyDocuments.h"
#include "tools/webserver/ReferenceWebServer.h"

namespace jx::test {

std::filesystem::path sourceDir();  // JX_SOURCE_DIR
std::filesystem::path examplesDir();
std::filesystem::path binaryDir();  // JX_BINARY_DIR

class ReferenceWebServer : public ::testing::Test {
protected:
    void SetUp() override;

    std::filesystem::path workDir() const { return dir.path().toStdString(); }
    tools::ReferenceWebServer::Options options() const { return options_; }
    // host + context path + "/formservice?service=" + service
    std::string formUrl(const std::string& service) const;
    // servicePath() + "&service=" + service + "&content=" + URL-encoded JSON
    std::string countUrl(const std::string& service, const std::string& contentJson) const;

    HttpResult postSql(const std::string& sql) const;
    DatasetReply querySql(const std::string& sql) const;  // asserts a 200 reply

    QTemporaryDir dir;
    std::unique_ptr<tools::ReferenceWebServer> server;

private:
    tools::ReferenceWebServer::Options options_;
};

} // namespace jx::test
