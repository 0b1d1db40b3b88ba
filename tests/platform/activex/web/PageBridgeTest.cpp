// Pages in the embedded browser use the probe server's objects through the
// bridge; pages of another origin get nothing.
#include "platform/activex/web/PageBridge.h"
#include "tests/platform/activex/ProbeRegistration.h"
#include "tests/platform/activex/TestPages.h"

#include "platform/com/Guid.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

using activex::PageBridge;

// Runs the browser offscreen, as the superuser, without GPU; set before the
// application object is made.
const bool kBrowserSettings = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    return true;
}();

// The page as a window hands its prompts to the bridge; any other prompt is
// counted (no box in a test).
class BridgedPage : public QWebEnginePage {
public:
    explicit BridgedPage(const QUrl& trusted) : QWebEnginePage(QWebEngineProfile::defaultProfile()), bridge(new PageBridge(*this, trusted)) {}
    PageBridge* bridge;  // child of this
    int otherPrompts = 0;

protected:
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& value, QString* result) override {
        if (PageBridge::isBridgePrompt(msg)) return bridge->answerPrompt(origin, value, result);
        ++otherPrompts;
        return false;
    }
};

class PageBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProbeServer();
        page_ = std::make_unique<BridgedPage>(QUrl(pages_.url(QStringLiteral("index.html"))));
    }

    bool load(const QString& name, bool otherOrigin = false) {
        bool done = false, ok = false;
        auto connection = QObject::connect(page_.get(), &QWebEnginePage::loadFinished, [&](bool success) {
            done = true;
            ok = success;
        });
        page_->load(QUrl(pages_.url(name, otherOrigin)));
        const bool finished = QTest::qWaitFor([&] { return done; }, 30000);
        QObject::disconnect(connection);
        return finished && ok;
    }

    QVariant js(const QString& script) {
        QVariant value;
        bool done = false;
        page_->runJavaScript(script, [&](const QVariant& v) {
            value = v;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30000)) << script.toStdString();
        return value;
    }

    static QString html(const QString& body) {
        return QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>%1</body></html>").arg(body);
    }

    RegistrySandbox registry_;
    TestPages pages_;
    std::unique_ptr<BridgedPage> page_;
};

TEST_F(PageBridgeTest, PageCallsAreSynchronousAndCarryResults) {
    pages_.add(QStringLiteral("index.html"), html(QStringLiteral(R"(<script>
        var o = new ActiveXObject('jxtest.PROBE');
        o.Text = '中文 text';
        window.result = o.Add(2, 40) + '|' + typeof o.Add(1, 1) + '|' + o.Text;
        try { o.Fail('模板不存在'); } catch (e) { window.failure = e.name + ': ' + e.message; }
    </script>)")));
    ASSERT_TRUE(load(QStringLiteral("index.html")));
    EXPECT_EQ(js(QStringLiteral("window.result")).toString(), QStringLiteral("42|number|中文 text"));
    EXPECT_EQ(js(QStringLiteral("window.failure")).toString(), QStringLiteral("Error: 模板不存在"));
    EXPECT_EQ(page_->bridge->objectCount(), 1u);
}

TEST_F(PageBridgeTest, PageOfAnotherOriginGetsNoObjects) {
    pages_.add(QStringLiteral("index.html"), html(QStringLiteral("<p>other</p>")));
    ASSERT_TRUE(load(QStringLiteral("index.html"), true));
    EXPECT_EQ(js(QStringLiteral("typeof ActiveXObject")).toString(), QStringLiteral("undefined"));
    // A page that forges the bridge's request is answered with nothing.
    const QString forged = QStringLiteral("prompt(%1, 'token\\n' + JSON.stringify({op: 'create', progid: 'JxTest.Probe'}))")
                               .arg(QStringLiteral("'\\x01jx-activex\\x01'"));
    EXPECT_TRUE(js(forged).isNull());
    EXPECT_EQ(page_->bridge->objectCount(), 0u);
    EXPECT_EQ(page_->otherPrompts, 0);
}

TEST_F(PageBridgeTest, PagesOfTheTrustedOriginGetObjectsMarkedSafeOnly) {
    pages_.add(QStringLiteral("index.html"), html(QStringLiteral(R"(<script>
        try { new ActiveXObject('JxTest.Unsafe'); window.unsafe = 'made'; } catch (e) { window.unsafe = e.message; }
    </script>)")));
    ASSERT_TRUE(load(QStringLiteral("index.html")));
    EXPECT_EQ(js(QStringLiteral("window.unsafe")).toString(), QStringLiteral("Automation server can't create object"));
}

TEST_F(PageBridgeTest, EventsReachThePagesHandlers) {
    pages_.add(QStringLiteral("index.html"), html(QStringLiteral(R"(<script>
        window.got = [];
        var o = new ActiveXObject('JxTest.Probe');
        o.OnMessage = function (msg) { got.push(msg); };
        o.FireLater('消息', 10);
        o.FireFromThread('thread');
    </script>)")));
    ASSERT_TRUE(load(QStringLiteral("index.html")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("got.length")).toInt() == 2; }, 30000));
    EXPECT_EQ(js(QStringLiteral("got.slice().sort().join('|')")).toString(), QStringLiteral("thread|消息"));
}

TEST_F(PageBridgeTest, CallsStaySynchronousWhileTheAnswerRunsANestedLoop) {
    pages_.add(QStringLiteral("index.html"), html(QStringLiteral(R"(<script>
        window.got = [];
        var o = new ActiveXObject('JxTest.Probe');
        o.OnMessage = function (msg) { got.push(msg); };
        o.FireLater('during', 10);
        var start = Date.now();
        window.paused = o.Pause(300);
        window.elapsed = Date.now() - start;
        window.seenAfterPause = got.length;
    </script>)")));
    ASSERT_TRUE(load(QStringLiteral("index.html")));
    EXPECT_EQ(js(QStringLiteral("window.paused")).toInt(), 300);
    EXPECT_GE(js(QStringLiteral("window.elapsed")).toInt(), 300);
    // The event fired inside the nested loop reaches the page after the call.
    EXPECT_EQ(js(QStringLiteral("window.seenAfterPause")).toInt(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("got.join()")).toString() == QLatin1String("during"); }, 30000));
}

TEST_F(PageBridgeTest, ObjectElementsTakeTheMembersAndScriptForHandlers) {
    pages_.add(QStringLiteral("index.html"),
               html(QStringLiteral(R"html(<object id="probe" classid="clsid:%1" width="0" height="0"></object>
        <script for="probe" event="OnMessage(msg)">window.got = (window.got || '') + msg;</script>
        <script>
            probe.Text = 'element';
            window.result = probe.Text + '|' + probe.Add(1, 2);
            probe.Fire('fired');
        </script>)html")
                        .arg(com::guidToString(probe::CLSID_JxProbe).mid(1, 36))));
    ASSERT_TRUE(load(QStringLiteral("index.html")));
    EXPECT_EQ(js(QStringLiteral("window.result")).toString(), QStringLiteral("element|3"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("window.got")).toString() == QLatin1String("fired"); }, 30000));
}

TEST_F(PageBridgeTest, FramesOfTheTrustedOriginUseObjectsAndGetTheirEvents) {
    pages_.add(QStringLiteral("index.html"),
               html(QStringLiteral("<script>addEventListener('message', function (e) { window.otherSaw = e.data; });</script>"
                                   "<iframe id='tab' src='tab.html'></iframe><iframe id='other' src='%1'></iframe>")
                        .arg(pages_.url(QStringLiteral("other.html"), true))));
    pages_.add(QStringLiteral("tab.html"), html(QStringLiteral(R"(<script>
        window.got = [];
        var o = new ActiveXObject('JxTest.Probe');
        window.sum = o.Add(20, 22);
        o.OnMessage = function (msg) { got.push(msg); };
        o.FireLater('到标签页', 10);
    </script>)")));
    pages_.add(QStringLiteral("other.html"), html(QStringLiteral("<script>parent.postMessage(typeof ActiveXObject, '*');</script>")));
    ASSERT_TRUE(load(QStringLiteral("index.html")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("window.otherSaw")).toString() == QLatin1String("undefined"); }, 30000));
    const QString tab = QStringLiteral("document.getElementById('tab').contentWindow.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return js(tab + QStringLiteral("got.join()")).toString() == QStringLiteral("到标签页"); }, 30000));
    EXPECT_EQ(js(tab + QStringLiteral("sum")).toInt(), 42);
    EXPECT_EQ(page_->bridge->objectCount(), 1u);
    ASSERT_TRUE(load(QStringLiteral("other.html")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page_->bridge->objectCount() == 0; }, 30000));
}

TEST_F(PageBridgeTest, FrameOfTheTrustedOriginUnderAnotherTopKeepsItsObjectsWhileItLives) {
    pages_.add(QStringLiteral("top.html"), html(QStringLiteral("<iframe src='%1'></iframe>").arg(pages_.url(QStringLiteral("tab.html")))));
    pages_.add(QStringLiteral("tab.html"), html(QStringLiteral("<script>var o = new ActiveXObject('JxTest.Probe');</script>")));
    pages_.add(QStringLiteral("next.html"), html(QStringLiteral("<p>next</p>")));
    // The top's load ends after its frame's, and after the sweep it causes.
    ASSERT_TRUE(load(QStringLiteral("top.html"), true));
    EXPECT_EQ(page_->bridge->objectCount(), 1u);
    ASSERT_TRUE(load(QStringLiteral("next.html")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page_->bridge->objectCount() == 0; }, 30000));
}

TEST_F(PageBridgeTest, ObjectsOfAPageGoWhenTheNextIsLoaded) {
    pages_.add(QStringLiteral("index.html"), html(QStringLiteral("<script>var a = new ActiveXObject('JxTest.Probe');</script>")));
    pages_.add(QStringLiteral("next.html"), html(QStringLiteral("<p>next</p>")));
    ASSERT_TRUE(load(QStringLiteral("index.html")));
    EXPECT_EQ(page_->bridge->objectCount(), 1u);
    ASSERT_TRUE(load(QStringLiteral("next.html")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page_->bridge->objectCount() == 0; }, 30000));
}

TEST(PageBridgeOrigin, OriginsAreWrittenAsBrowsersWriteThem) {
    const struct {
        const char* url;
        const char* origin;
    } cases[] = {
        {"http://127.0.0.1:8080/app/index.html?x=1", "http://127.0.0.1:8080"},
        {"HTTP://Server.Example:80/app", "http://server.example"},
        {"https://server.example:443/", "https://server.example"},
        {"https://server.example:8443/", "https://server.example:8443"},
        {"http://127.0.0.1:9999/", "http://127.0.0.1:9999"},
        {"", ""},
        {"file:///tmp/page.html", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(PageBridge::originOf(QUrl(QString::fromUtf8(c.url))), QString::fromUtf8(c.origin));
    }
}

} // namespace
} // namespace jx::test
