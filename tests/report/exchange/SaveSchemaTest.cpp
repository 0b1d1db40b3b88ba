#include "platform/core/Exception.h"
#include "report/TemplateText.h"
#include "tests/report/exchange/ExchangeFixture.h"

#include <QBuffer>

using jx::desktop::Icon;
using jx::test::ExchangeFixture;
using jx::test::Json;
using jx::test::LogEntry;
using jx::tools::FailureMode;

namespace {

// Reaches the server half of saving with a packed text of the test's choice.
class PostingReport : public TJxReport {
public:
    using TJxReport::postSchema;
    using TJxReport::TJxReport;
};

} // namespace

class SaveSchemaTest : public ExchangeFixture {
protected:
    void SetUp() override {
        ExchangeFixture::SetUp();
        report.reset();
        renewReport();
    }

    Json savingRequest() const {
        Json request = printRequest();
        request["ver"] = "3";
        request["serviceParameters"]["parameters"] = Json::parse(R"([{"a":"1"}])");
        request["extra"] = Json::parse(R"({"n":1.5,"list":[1,"二"],"none":null})");
        return request;
    }

    void expectSavedBox() const {
        const auto shown = boxes.shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QStringLiteral("保存成功！"));
        EXPECT_EQ(shown[0].caption, QStringLiteral("提示信息"));
        EXPECT_EQ(shown[0].icon, Icon::Information);
    }

    void renewReport() {
        auto fresh = std::make_unique<PostingReport>(&owner);
        posting = fresh.get();
        report = std::move(fresh);
    }

    PostingReport* posting = nullptr;  // the fixture's report
};

TEST_F(SaveSchemaTest, PostsTheRequestWithTheNewTemplateIndentedAndUnescaped) {
    report->setDataJSON(text(savingRequest()));
    server->clearRequests();

    EXPECT_TRUE(posting->postSchema("TkVX\r\nVEVNUExBVEU="));

    const auto received = server->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].target, "/jx/formservice?service=print.modifySchema&a=1");
    const QString expected = QStringLiteral(
                                 "{\n"
                                 "  \"rptid\": \"r1\",\n"
                                 "  \"command\": \"printdesign\",\n"
                                 "  \"rptname\": \"销售单\",\n"
                                 "  \"entity\": \"TkVX\\r\\nVEVNUExBVEU=\",\n"
                                 "  \"servicepath\": \"%1\",\n"
                                 "  \"imagepath\": \"%2\",\n"
                                 "  \"serviceParameters\": {\n"
                                 "    \"host\": \"%3\",\n"
                                 "    \"contextpath\": \"/jx\",\n"
                                 "    \"parameters\": [\n"
                                 "      {\n"
                                 "        \"a\": \"1\"\n"
                                 "      }\n"
                                 "    ],\n"
                                 "    \"headers\": []\n"
                                 "  },\n"
                                 "  \"extra\": {\n"
                                 "    \"n\": 1.5,\n"
                                 "    \"list\": [\n"
                                 "      1,\n"
                                 "      \"二\"\n"
                                 "    ],\n"
                                 "    \"none\": null\n"
                                 "  }\n"
                                 "}")
                                 .arg(QString::fromStdString(server->servicePath()),
                                      QString::fromStdString(server->pictureBase()), host());
    EXPECT_EQ(QString::fromStdString(received[0].body), expected);
    EXPECT_EQ(server->templateText("r1"), std::optional<std::string>("TkVX\r\nVEVNUExBVEU="));
    expectSavedBox();
    EXPECT_TRUE(logLines().empty());
    EXPECT_FALSE(report->JSON().contains("format"));
    EXPECT_FALSE(report->JSON().contains("ver"));
}

TEST_F(SaveSchemaTest, ABlankRptidPostsANewTemplateEveryTimeAndAddsAMissingEntity) {
    Json request = savingRequest();
    request["rptid"] = " \t ";
    report->setDataJSON(text(request));
    Json withoutEntity = report->JSON();
    withoutEntity.erase("entity");
    report->setJSON(withoutEntity);
    server->clearRequests();

    EXPECT_TRUE(posting->postSchema("Rmlyc3Q="));
    EXPECT_TRUE(posting->postSchema("U2Vjb25k"));

    const auto received = server->requests();
    ASSERT_EQ(received.size(), 2u);
    for (const auto& r : received) EXPECT_EQ(r.target, "/jx/formservice?service=print.newSchema&a=1");
    const Json first = Json::parse(received[0].body);
    EXPECT_EQ(first.back(), "Rmlyc3Q=");  // added as the last member
    EXPECT_EQ(std::prev(first.end()).key(), "entity");
    EXPECT_EQ(Json::parse(received[1].body)["entity"], "U2Vjb25k");
    EXPECT_EQ(report->JSON()["rptid"], " \t ");
}

TEST_F(SaveSchemaTest, TheDesignersSaveEventPacksThisReportsTemplate) {
    report->setDataJSON(text(savingRequest()));
    server->clearRequests();

    ASSERT_TRUE(designer->OnSaveReport);
    EXPECT_TRUE(designer->OnSaveReport(nullptr, true));

    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    report->SaveToStream(saved);
    const auto received = server->requests();
    ASSERT_EQ(received.size(), 1u);
    const std::string entity = Json::parse(received[0].body)["entity"];
    EXPECT_EQ(QByteArray::fromStdString(entity), jx::TemplateText::encode(saved.data()));
    EXPECT_EQ(jx::TemplateText::decode(QByteArray::fromStdString(entity)), saved.data());
    EXPECT_EQ(report->SchemaStr(), QByteArray("UEFDS0VE"));  // saving leaves it alone
    expectSavedBox();
}

TEST_F(SaveSchemaTest, SavesGoToTheShownReportElseTheNewestAndNeverToAFreedOne) {
    report->setDataJSON(text(savingRequest()));
    auto newer = std::make_unique<TJxReport>(&owner);
    Json request = savingRequest();
    request["rptid"] = "r2";
    newer->setDataJSON(text(request));
    TfrxReport engineReport(&owner);  // a report that is no report document
    server->clearRequests();

    // A designer still open on the older report document saves to it.
    EXPECT_TRUE(designer->OnSaveReport(report.get(), false));
    EXPECT_TRUE(designer->OnSaveReport(newer.get(), false));
    EXPECT_TRUE(designer->OnSaveReport(&engineReport, false));
    EXPECT_TRUE(designer->OnSaveReport(nullptr, false));
    std::vector<std::string> saved;
    for (const auto& r : server->requests()) saved.push_back(Json::parse(r.body)["rptid"]);
    EXPECT_EQ(saved, (std::vector<std::string>{"r1", "r2", "r2", "r2"}));

    newer.reset();
    server->clearRequests();
    EXPECT_FALSE(designer->OnSaveReport(nullptr, false));
    EXPECT_FALSE(designer->OnSaveReport(&engineReport, false));
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(boxes.shown().size(), 4u);  // only the boxes of the saves that happened
}

TEST_F(SaveSchemaTest, AFailedSaveShowsTheNoticeLogsItAndAnswersFalse) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<bool(const QString&)> messageFits;
        bool sendLogsError;
    };
    const QString refused = refusedHost();
    const Case cases[] = {
        {"errmsg reply", [&] { server->setFailure("print.modifySchema", FailureMode::ErrMsg, "模板已被锁定"); },
         [](const QString& m) { return m == QStringLiteral("模板已被锁定"); }, true},
        {"status 500", [&] { server->setFailure("print.modifySchema", FailureMode::Status500); },
         [](const QString& m) { return m.contains(QStringLiteral("HTTP/1.1 500")); }, true},
        {"refused connection",
         [&] {
             Json request = savingRequest();
             request["serviceParameters"]["host"] = refused.toStdString();
             report->setDataJSON(text(request));
         },
         [&](const QString& m) { return m.contains(refused + "/jx/formservice?service=print.modifySchema&a=1"); },
         true},
        {"no rptid",
         [&] {
             Json json = report->JSON();
             json.erase("rptid");
             report->setJSON(json);
         },
         [](const QString& m) { return m == QStringLiteral("未传递 rptid 参数"); }, false},
        {"request that is not an object", [&] { report->setJSON(Json::array({1, 2})); },
         [](const QString& m) { return !m.isEmpty(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFailures();
        server->clearRequests();
        renewReport();
        report->setDataJSON(text(savingRequest()));
        c.arrange();
        const auto boxesBefore = boxes.shown().size();
        const auto linesBefore = logLines().size();

        EXPECT_FALSE(designer->OnSaveReport(report.get(), false));

        const auto shown = boxes.shown();
        ASSERT_EQ(shown.size(), boxesBefore + 1);
        ASSERT_TRUE(shown.back().text.startsWith(QStringLiteral("提示信息：")));
        const QString message = shown.back().text.mid(QStringLiteral("提示信息：").size());
        EXPECT_TRUE(c.messageFits(message)) << message.toStdString();
        EXPECT_EQ(shown.back().caption, QStringLiteral("系统运行提示"));
        EXPECT_EQ(shown.back().icon, Icon::Information);

        const auto lines = logLines();
        std::vector<LogEntry> added(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end());
        std::vector<LogEntry> expected;
        if (c.sendLogsError) expected.push_back({"Error", message});
        expected.push_back({"Message", message});
        EXPECT_EQ(added, expected);

        if (report->JSON().is_object()) {
            EXPECT_FALSE(report->JSON().contains("format"));
            EXPECT_FALSE(report->JSON().contains("ver"));
            EXPECT_EQ(report->JSON()["entity"].get<std::string>().substr(0, 4), "H4sI");  // the packed template
        }
    }
}
