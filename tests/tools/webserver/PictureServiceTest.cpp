// Pictures by URL: served by their encoded name, never from outside the folder.
#include <fstream>
#include <iterator>

#include "tests/tools/webserver/WebServerFixture.h"

namespace jx::test {
namespace {

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace

TEST_F(ReferenceWebServer, ServesExamplePicturesByEncodedName) {
    const auto folder = examplesDir() / "webserver" / "pictures";
    const struct {
        const char* name;
        const char* contentType;
        const char* magic;
    } cases[] = {
        {"logo.png", "image/png", "\x89PNG"},
        {"product-1.jpg", "image/jpeg", "\xFF\xD8\xFF"},
        {"印章.png", "image/png", "\x89PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* method : {"POST", "GET"}) {
            const HttpResult result = httpCall({method, server->pictureBase() + urlEncode(c.name), "", {}, false});
            EXPECT_EQ(result.status, 200) << method;
            EXPECT_EQ(result.contentType, c.contentType);
            EXPECT_EQ(result.body, fileBytes(folder / std::filesystem::u8path(c.name)));
            EXPECT_EQ(result.body.rfind(c.magic, 0), 0u);
        }
    }
    const HttpResult missing = httpPost(server->pictureBase() + "missing.png");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(httpPost(server->pictureBase()).status, 403);  // no name at all
}

TEST_F(ReferenceWebServer, ServesPicturesInSubfoldersAndNamesWithSpaces) {
    auto options = this->options();
    options.picturesDir = workDir() / "pictures";
    options.dataDir = workDir() / "sub-state";
    writeFile(options.picturesDir / "img" / "2019" / "a.jpg", "JPEG-A");
    writeFile(options.picturesDir / "my pic+1.bmp", "BMP");
    tools::ReferenceWebServer pictures(options);
    pictures.start();

    HttpResult result = httpPost(pictures.pictureBase() + urlEncode("img/2019/a.jpg"));
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "JPEG-A");
    EXPECT_EQ(result.contentType, "image/jpeg");
    result = httpPost(pictures.pictureBase() + "img/2019/a.jpg");  // unencoded slashes work too
    EXPECT_EQ(result.body, "JPEG-A");
    result = httpPost(pictures.pictureBase() + urlEncode("my pic+1.bmp"));
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "BMP");
    EXPECT_EQ(result.contentType, "image/bmp");
}

TEST_F(ReferenceWebServer, RefusesPictureNamesThatLeaveTheFolder) {
    auto options = this->options();
    options.picturesDir = workDir() / "pictures";
    options.dataDir = workDir() / "escape-state";
    const std::string secret = "SECRET-CONTENT";
    writeFile(workDir() / "secret.txt", secret);
    writeFile(options.picturesDir / "inside.png", "PNG");
    std::filesystem::create_directory_symlink(workDir(), options.picturesDir / "outside");
    std::filesystem::create_symlink(workDir() / "secret.txt", options.picturesDir / "evil.png");
    tools::ReferenceWebServer pictures(options);
    pictures.start();

    const std::string absolute = (workDir() / "secret.txt").string();
    const std::string encodedNames[] = {
        urlEncode("../secret.txt"),
        "..%2Fsecret.txt",
        "%2E%2E%2Fsecret.txt",
        urlEncode(absolute),
        urlEncode("sub/../../secret.txt"),
        urlEncode("./../secret.txt"),
        urlEncode("..\\secret.txt"),
        urlEncode("outside/secret.txt"),
        "evil.png",
        "inside.png%00.txt",
        urlEncode("inside.png/"),
    };
    for (const auto& name : encodedNames) {
        SCOPED_TRACE(name);
        const HttpResult result = httpPost(pictures.pictureBase() + name);
        EXPECT_EQ(result.status, 403);
        EXPECT_EQ(result.body.find(secret), std::string::npos);
    }
    // Dot segments as they stand on the request line (curl would remove them).
    const std::string raw = rawExchange(pictures.port(), "GET /jx/pictures/../../secret.txt HTTP/1.1\r\nHost: x\r\n"
                                                         "Connection: close\r\n\r\n");
    EXPECT_EQ(raw.rfind("HTTP/1.1 403", 0), 0u) << raw;
    EXPECT_EQ(raw.find(secret), std::string::npos);
    EXPECT_EQ(httpPost(pictures.pictureBase() + "inside.png").body, "PNG");
}

} // namespace jx::test
