// Built twice: linked with the library's redirect policy (JX_SEND_FOLLOWS_REDIRECTS 1)
// and with the print service's (0).
#include "platform/core/Exception.h"
#include "report/exchange/RedirectPolicy.h"
#include "tests/report/exchange/ExchangeFixture.h"

#include <QBuffer>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

using jx::test::ExchangeFixture;
using jx::test::LogEntry;
using jx::tools::FailureMode;

namespace {

// Mirrors the build's redirect setting; the tests below branch on it to check the policy linked
// into this build.
constexpr bool kFollows = JX_SEND_FOLLOWS_REDIRECTS != 0;

// One request as RedirectingServer received it, kept in arrival order.
struct Seen {
    std::string method;
    std::string path;
    std::string body;
};

// Answers POST /from/<status> with that redirect status to /to, and /to with
// an envelope that names the method it arrived with.
class RedirectingServer {
public:
    // Routes /from/<digits> to a redirect with that status, /loop to a 302 back to itself, and /to
    // for both POST and GET, so the reply text shows which method the client used after the
    // redirect.
    RedirectingServer() {
        server_.Post(R"(/from/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            // The digits captured by the route become the status; for example, /from/303 answers
            // 303.
            response.status = std::stoi(request.matches[1]);
            response.set_header("Location", "/to");
            response.set_content("moved", "text/plain");
        });
        const auto target = [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.set_content("<root>arrived by " + request.method + "</root>", "text/xml");
        };
        server_.Post("/loop", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.status = 302;
            response.set_header("Location", "/loop");
        });
        server_.Post("/to", target);
        server_.Get("/to", target);
        // Binds a free loopback port chosen by the library and keeps it for url() and loopUrl().
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only reaches a server whose accept loop runs.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() ends the accept loop on the listening thread, which has to finish before join can
    // return.
    ~RedirectingServer() {
        server_.stop();
        thread_.join();
    }

    QString url(int status) const { return QStringLiteral("http://127.0.0.1:%1/from/%2").arg(port_).arg(status); }
    QString loopUrl() const { return QStringLiteral("http://127.0.0.1:%1/loop").arg(port_); }
    // Handlers run on the server thread, so the record is copied out under the same lock that
    // record() takes.
    std::vector<Seen> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void record(const httplib::Request& request) {
        std::lock_guard lock(mutex_);
        seen_.push_back({request.method, request.path, request.body});
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};

} // namespace

// Each build's tests carry their own suite name.
#if JX_SEND_FOLLOWS_REDIRECTS
#define RedirectTest LibraryRedirectTest
#else
#define RedirectTest ServiceRedirectTest
#endif

class RedirectTest : public ExchangeFixture {
protected:
    // A complete request is set first so the report is ready to send; then the server's record is
    // cleared so each test counts only its own requests.
    void SetUp() override {
        ExchangeFixture::SetUp();
        report->setDataJSON(text(printRequest()));
        server->clearRequests();
    }
};

// The linked function must agree with the macro this build was compiled with.
TEST_F(RedirectTest, ThisBuildLinksTheExpectedPolicy) { EXPECT_EQ(jx::sendFollowsRedirects(), kFollows); }

TEST_F(RedirectTest, SendRepeatsThePostAtTheNewLocationOnlyWhereItFollows) {
    server->putTemplate("r1", "TEMPLATE");
    server->setFailure("print.getSchema", FailureMode::Redirect);
    const QString body = QStringLiteral(R"({"rptid":"r1"})");

    if (kFollows) {
        EXPECT_EQ(report->Send(formService("print.getSchema"), body, true), QStringLiteral("TEMPLATE"));
        const auto received = server->requests();
        ASSERT_EQ(received.size(), 2u);
        EXPECT_EQ(received[1].method, "POST");
        // The reference server redirects to the same target with &redirected=1 added; following it
        // repeats the POST with the same body and User-Agent and logs nothing.
        EXPECT_EQ(received[1].target, received[0].target + "&redirected=1");
        EXPECT_EQ(received[1].body, received[0].body);
        EXPECT_EQ(received[1].header("User-Agent"), received[0].header("User-Agent"));
        EXPECT_TRUE(logLines().empty());
    } else {
        try {
            report->Send(formService("print.getSchema"), body, true);
            ADD_FAILURE() << "the redirect was followed";
        } catch (const jx::Exception& e) {
            // Without following, the 302 status line ends up in the exception message, which is
            // logged once as an error, and only the first request reaches the server.
            EXPECT_TRUE(e.message().contains(QStringLiteral("HTTP/1.1 302"))) << e.message().toStdString();
            EXPECT_EQ(logLines(), (std::vector<LogEntry>{{"Error", e.message()}}));
        }
        EXPECT_EQ(server->requests().size(), 1u);
    }
}

TEST_F(RedirectTest, After303TheFollowedRequestIsAGetWithoutBody) {
    RedirectingServer redirecting;
    struct Case {
        int status;
        const char* method;
        bool keepsBody;
    };
    // Only 303 turns the repeat into a GET without a body; 301, 302, 307 and 308 repeat the POST
    // with its body.
    const Case cases[] = {{301, "POST", true}, {302, "POST", true}, {303, "GET", false}, {307, "POST", true},
                          {308, "POST", true}};
    const QString body = QStringLiteral("内容 body");
    std::size_t seenBefore = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        if (kFollows) {
            EXPECT_EQ(report->Send(redirecting.url(c.status), body, true),
                      QStringLiteral("arrived by ") + QLatin1String(c.method));
            const auto seen = redirecting.seen();
            // The original request and the redirected one each add a record; for example, 303 adds
            // a POST to /from/303 and a GET to /to.
            ASSERT_EQ(seen.size(), seenBefore + 2);
            EXPECT_EQ(seen[seenBefore].body, body.toStdString());
            EXPECT_EQ(seen.back().method, c.method);
            EXPECT_EQ(seen.back().path, "/to");
            EXPECT_EQ(seen.back().body, c.keepsBody ? body.toStdString() : std::string());
        } else {
            try {
                report->Send(redirecting.url(c.status), body, true);
                ADD_FAILURE() << "the redirect was followed";
            } catch (const jx::Exception& e) {
                // The message names the status, surrounded by spaces, and the URL that answered
                // with it.
                EXPECT_TRUE(e.message().contains(QStringLiteral(" %1 ").arg(c.status))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(redirecting.url(c.status)));
            }
            ASSERT_EQ(redirecting.seen().size(), seenBefore + 1);
        }
        // Moves the base past this case's records so the next case indexes only its own.
        seenBefore = redirecting.seen().size();
    }
}

TEST_F(RedirectTest, SendStreamNeverFollows) {
    // SendStream does not throw here: it returns false, writes no bytes to the sink and shows one
    // message box, under either build's policy.
    server->setFailure("picture", FailureMode::Redirect);
    QByteArray bytes;
    QBuffer sink(&bytes);
    sink.open(QIODevice::WriteOnly);
    EXPECT_FALSE(report->SendStream(QString::fromStdString(server->pictureBase()), QStringLiteral("a.png"), sink));
    EXPECT_EQ(server->requests().size(), 1u);
    EXPECT_TRUE(bytes.isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("系统运行提示"));
}

TEST_F(RedirectTest, ARedirectLoopEndsInAFailure) {
    RedirectingServer redirecting;
    try {
        report->Send(redirecting.loopUrl(), QStringLiteral("{}"), true);
        ADD_FAILURE() << "no failure";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains(redirecting.loopUrl())) << e.message().toStdString();
        // The failure names the loop URL and is logged once as an error.
        EXPECT_EQ(logLines(), (std::vector<LogEntry>{{"Error", e.message()}}));
    }
    // The first request and, where redirects are followed, a bounded number of repeats.
    const auto seen = redirecting.seen().size();
    if (kFollows) {
        // Following stops after a bounded number of repeats, at most 16 received requests here;
        // without following, only the first request arrives.
        EXPECT_GT(seen, 1u);
        EXPECT_LE(seen, 16u);
    } else {
        EXPECT_EQ(seen, 1u);
    }
}
