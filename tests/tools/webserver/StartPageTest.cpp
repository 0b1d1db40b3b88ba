// The start page of the web application: the sample templates with their
// buttons, JxPrint's script client on the configured port, and texts that
// cannot break out of the page.
#include "tests/tools/webserver/WebServerFixture.h"
#include "tools/webserver/SampleCatalog.h"
#include "tools/webserver/SamplePage.h"

#include "platform/core/Exception.h"

#include <fstream>

namespace jx::test {
namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(ReferenceWebServer, StartPageListsTheSamplesWithTheirButtonsOnTheContextPath) {
    tools::SamplePage page;
    page.printPort = 18881;
    page.samples = {{"sample-goods", "商品清单", "<root><dataset id=\"goods\"/></root>"},
                    {"sample-customers", "客户<名单>", ""}};
    server->setSamplePage(page);

    for (const std::string path : {"/jx", "/jx/", "/jx/index.html"}) {
        SCOPED_TRACE(path);
        const HttpResult result = httpCall({"GET", server->host() + path, {}, {}, false});
        ASSERT_EQ(result.status, 200) << result.error;
        EXPECT_EQ(result.contentType, "text/html; charset=utf-8");
        const std::string& html = result.body;
        EXPECT_NE(html.find("<script src=\"http://127.0.0.1:18881/jxwebsocket.js\"></script>"), std::string::npos);
        EXPECT_NE(html.find("var printPort = 18881;"), std::string::npos);
        EXPECT_NE(html.find("var context = \"/jx\";"), std::string::npos);
        // Three buttons a sample: print, preview, design.
        for (const std::string command : {"print", "preview", "printdesign"})
            EXPECT_EQ(count(html, "data-command=\"" + command + "\""), 2u) << command;
        EXPECT_NE(html.find("<td>sample-goods</td><td>商品清单</td>"), std::string::npos);
        // Names are text, and data with "</" stays inside its script.
        EXPECT_NE(html.find("<td>客户&lt;名单&gt;</td>"), std::string::npos);
        EXPECT_EQ(html.find("</root>"), std::string::npos);
        EXPECT_NE(html.find("<\\/root>"), std::string::npos);
    }
    // Other paths and methods keep their answers.
    EXPECT_EQ(httpCall({"GET", server->host() + "/jx/other.html", {}, {}, false}).status, 404);
    EXPECT_EQ(httpCall({"POST", server->host() + "/jx/", {}, {}, false}).status, 404);
}

TEST_F(ReferenceWebServer, WithoutAStartPageTheContextPathIsNotFound) {
    EXPECT_EQ(httpCall({"GET", server->host() + "/jx/", {}, {}, false}).status, 404);
}

TEST(SampleCatalog, ReadsTheExampleSamplesWithTheirTemplatesAndData) {
    const auto samples = tools::ReadSampleCatalog(examplesDir() / "webserver" / "samples.json");
    ASSERT_GE(samples.size(), 2u);
    for (const tools::SampleFiles& sample : samples) {
        SCOPED_TRACE(sample.rptid);
        EXPECT_FALSE(sample.rptname.empty());
        EXPECT_NE(sample.templateXml.find("<TfrxReport"), std::string::npos);
        EXPECT_NE(sample.data.find("<dataset id="), std::string::npos);
    }
}

TEST(SampleCatalog, RefusesIncompleteEntriesAndMissingFiles) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "does not hold a JSON array"},
        {R"([{"rptname": "x", "template": "t.xml"}])", "needs \"rptid\" and \"template\""},
        {R"([{"rptid": "a", "template": "missing.xml"}])", "cannot read"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        std::ofstream(folder / "samples.json") << text;
        try {
            tools::ReadSampleCatalog(folder / "samples.json");
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(message))) << e.message().toStdString();
        }
    }
}

} // namespace
} // namespace jx::test
