// Calls of a method with two int arguments and an int result (the probe
// test server's Add), on one object: straight through IDispatch::Invoke,
// from a QJSEngine script through the bridge, and from a page's script in
// the embedded browser through the bridge's prompt route. Prints calls per
// second of each and the bridge routes' cost against the direct call.
#include "platform/activex/qjs/EngineBridge.h"
#include "platform/activex/web/PageBridge.h"
#include "platform/com/Com.h"
#include "tests/platform/activex/ProbeRegistration.h"
#include "tests/platform/activex/TestPages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <cstdio>

using namespace jx;
using namespace jx::com;

namespace {

constexpr int kDirectCalls = 1000000;
constexpr int kScriptCalls = 100000;
constexpr int kPageCalls = 5000;

double directRate() {
    ComPtr<IDispatch> probe;
    CLSID clsid{};
    CLSIDFromProgID(u"JxTest.Probe", &clsid);
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, probe.outVoid());
    if (!probe) return 0;
    QElapsedTimer timer;
    timer.start();
    qint64 sum = 0;
    for (int i = 0; i < kDirectCalls; ++i) {
        VARIANT args[2];
        args[1].vt = VT_I4;  // a (arguments go last first)
        args[1].lVal = i;
        args[0].vt = VT_I4;
        args[0].lVal = 1;
        DISPPARAMS params{args, nullptr, 2, 0};
        Variant result;
        probe->Invoke(202, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result.get(), nullptr, nullptr);
        sum += result.get()->intVal;
    }
    return sum > 0 ? kDirectCalls / (timer.nsecsElapsed() / 1e9) : 0;
}

double engineRate() {
    QJSEngine engine;
    activex::EngineBridge bridge(engine);
    engine.evaluate(QStringLiteral("var o = new ActiveXObject('JxTest.Probe'); o.Add(1, 1);"));
    QElapsedTimer timer;
    timer.start();
    const QJSValue sum =
        engine.evaluate(QStringLiteral("var s = 0; for (var i = 0; i < %1; ++i) s += o.Add(i, 1); s").arg(kScriptCalls));
    return sum.toNumber() > 0 ? kScriptCalls / (timer.nsecsElapsed() / 1e9) : 0;
}

class BridgedPage : public QWebEnginePage {
public:
    explicit BridgedPage(const QUrl& trusted)
        : QWebEnginePage(QWebEngineProfile::defaultProfile()), bridge(new activex::PageBridge(*this, trusted)) {}
    activex::PageBridge* bridge;

protected:
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& value, QString* result) override {
        return activex::PageBridge::isBridgePrompt(msg) && bridge->answerPrompt(origin, value, result);
    }
};

double pageRate() {
    test::TestPages pages;
    pages.add(QStringLiteral("bench.html"),
              QStringLiteral("<!DOCTYPE html><script>var o = new ActiveXObject('JxTest.Probe'); o.Add(1, 1);</script>"));
    BridgedPage page(QUrl(pages.url(QStringLiteral("bench.html"))));
    QEventLoop loop;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
    page.load(QUrl(pages.url(QStringLiteral("bench.html"))));
    loop.exec();
    double seconds = 0;
    page.runJavaScript(QStringLiteral("(function () { var t = performance.now(), s = 0;"
                                      " for (var i = 0; i < %1; ++i) s += o.Add(i, 1);"
                                      " return s > 0 ? (performance.now() - t) / 1000 : 0; })()")
                           .arg(kPageCalls),
                       [&](const QVariant& value) {
                           seconds = value.toDouble();
                           loop.quit();
                       });
    loop.exec();
    return seconds > 0 ? kPageCalls / seconds : 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QApplication app(argc, argv);
    test::RegistrySandbox registry;
    test::RegisterProbeServer();

    const double direct = directRate();
    const double engine = engineRate();
    const double page = pageRate();
    std::printf("direct IDispatch::Invoke   %12.0f calls/s\n", direct);
    std::printf("QJSEngine bridge          %12.0f calls/s  (%.1fx the direct call's time)\n", engine,
                engine > 0 ? direct / engine : 0.0);
    std::printf("browser page bridge       %12.0f calls/s  (%.1fx the direct call's time)\n", page,
                page > 0 ? direct / page : 0.0);
    return direct > 0 && engine > 0 && page > 0 ? 0 : 1;
}
