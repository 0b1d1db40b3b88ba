// Pages of the web application in the browser shell window create COM
// objects from script; pages of other origins get none.
#include "platform/activex/web/PageBridge.h"
#include "service/browser/ShellTexts.h"
#include "service/browser/ShellWebPage.h"
#include "service/config/NerovaIni.h"
#include "tests/platform/activex/ProbeRegistration.h"
#include "tests/platform/activex/TestPages.h"
#include "tests/service/browser/ShellFixture.h"

#include <QWebEngineView>

namespace jx::test {
namespace {

using namespace jx::service;

class ShellActiveX : public ShellFixture {
protected:
    void SetUp() override {
        RegisterProbeServer();
        useFreePort();
    }

    // The window on the configured address, loaded.
    std::unique_ptr<TMainForm1> openOn(const QString& address) {
        writeIni(kServerSection, kAddressKey, address);
        auto window = makeWindow({});
        if (!shows(*window, address)) ADD_FAILURE() << "page not loaded: " << address.toStdString();
        return window;
    }
    static bool shows(TMainForm1& window, const QString& page) {
        return waitFor([&] { return window.WebBrowser1()->url() == QUrl(page) && !window.page()->isLoading(); });
    }

    TestPages pages_;
};

TEST_F(ShellActiveX, ConfiguredApplicationsPagesUseObjectsSynchronously) {
    pages_.add(QStringLiteral("app.html"), QStringLiteral(R"(<!DOCTYPE html><meta charset="utf-8"><script>
        var o = new ActiveXObject('JxTest.Probe');
        o.Text = '页面';
        window.result = o.Add(40, 2) + '|' + o.Text;
        try { o.Fail('失败原因'); } catch (e) { window.failure = e.message; }
        window.got = [];
        o.OnMessage = function (msg) { got.push(msg); };
        o.FireLater('事件', 10);
    </script>)"));
    const QString page = pages_.url(QStringLiteral("app.html"));
    auto window = openOn(page);
    EXPECT_EQ(runScript(*window->page(), QStringLiteral("window.result")).toString(), QStringLiteral("42|页面"));
    EXPECT_EQ(runScript(*window->page(), QStringLiteral("window.failure")).toString(), QStringLiteral("失败原因"));
    EXPECT_TRUE(waitFor([&] { return runScript(*window->page(), QStringLiteral("got.join()")).toString() == QStringLiteral("事件"); }));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(ShellActiveX, PagesOfAnotherOriginGetNoActiveXObject) {
    pages_.add(QStringLiteral("app.html"), QStringLiteral("<!DOCTYPE html><p>app</p>"));
    // The window is configured for 127.0.0.1 but shows a page of localhost.
    auto window = openOn(pages_.url(QStringLiteral("app.html")));
    const QString page = pages_.url(QStringLiteral("app.html"), true);
    window->NavigateTo(page);
    ASSERT_TRUE(shows(*window, page));
    EXPECT_EQ(runScript(*window->page(), QStringLiteral("typeof ActiveXObject")).toString(), QStringLiteral("undefined"));
    ASSERT_NE(window->page()->scriptObjects(), nullptr);
    EXPECT_EQ(window->page()->scriptObjects()->objectCount(), 0u);
}

} // namespace
} // namespace jx::test
