#include "tests/report/exchange/ExchangeFixture.h"

#include <QBuffer>
#include <QFile>

using jx::desktop::Icon;
using jx::test::ExchangeFixture;
using jx::test::Json;
using jx::test::LogEntry;
using jx::tools::FailureMode;

class SendStreamTest : public ExchangeFixture {
protected:
    void SetUp() override {
        ExchangeFixture::SetUp();
        QFile file(picturesDir + "/图 1+2.png");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        picture = QByteArray("\x89PNG\r\n\x1a\n\0\x01\x02 bytes", 18);
        file.write(picture);
        file.close();
        report->setDataJSON(text(printRequest()));
    }

    QString base() const { return QString::fromStdString(server->pictureBase()); }

    QByteArray picture;
};

TEST_F(SendStreamTest, PostsAnEmptyBodyToTheEncodedNameAndPassesTheBytesOn) {
    Json request = printRequest();
    request["serviceParameters"]["headers"] = Json::parse(R"([{"name":"Cookie","value":"s=1"}])");
    report->setDataJSON(text(request));

    QByteArray bytes;
    QBuffer sink(&bytes);
    sink.open(QIODevice::WriteOnly);
    EXPECT_TRUE(report->SendStream(base(), QStringLiteral("图 1+2.png"), sink));
    EXPECT_EQ(bytes, picture);

    const auto received = server->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].target, "/jx/pictures/%E5%9B%BE+1%2B2.png");
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(received[0].headerValues("Content-Length"), std::vector<std::string>{"0"});
    auto expected = jx::test::fixedHeaderLines();
    expected.emplace_back("Cookie", "s=1");
    EXPECT_EQ(jx::test::headersBesidesProtocol(received[0]), expected);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(logLines().empty());
}

TEST_F(SendStreamTest, EveryFailureShowsTheDownloadBoxLogsItAndLeavesTheStreamEmpty) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString retX;
        QString content;
    };
    const QString refused = refusedHost() + "/jx/pictures/";
    const Case cases[] = {
        {"missing picture", [] {}, base(), QStringLiteral("missing.png")},
        {"status 500", [&] { server->setFailure("picture", FailureMode::Status500, "broken"); }, base(),
         QStringLiteral("图 1+2.png")},
        {"redirect", [&] { server->setFailure("picture", FailureMode::Redirect); }, base(),
         QStringLiteral("图 1+2.png")},
        {"refused connection", [] {}, refused, QStringLiteral("a.png")},
        {"header element without name",
         [&] {
             Json request = printRequest();
             request["serviceParameters"]["headers"] = Json::parse(R"([{"value":"v"}])");
             report->setDataJSON(text(request));
         },
         base(), QStringLiteral("图 1+2.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFailures();
        report->setDataJSON(text(printRequest()));
        c.arrange();
        const auto boxesBefore = boxes.shown().size();
        const auto linesBefore = logLines().size();

        QByteArray bytes;
        QBuffer sink(&bytes);
        sink.open(QIODevice::WriteOnly);
        EXPECT_FALSE(report->SendStream(c.retX, c.content, sink));
        EXPECT_TRUE(bytes.isEmpty()) << bytes.toStdString();

        const QString message = QStringLiteral("下载图片出错，请确认") + c.retX + QStringLiteral("是否有效！");
        const auto shown = boxes.shown();
        ASSERT_EQ(shown.size(), boxesBefore + 1);
        EXPECT_EQ(shown.back().text, QStringLiteral("提示信息：") + message);
        EXPECT_EQ(shown.back().caption, QStringLiteral("系统运行提示"));
        EXPECT_EQ(shown.back().icon, Icon::Information);
        const auto lines = logLines();
        ASSERT_EQ(lines.size(), linesBefore + 1);
        EXPECT_EQ(lines.back(), (LogEntry{"Error", message}));
    }
}
