// The embedded browser in a test process: it runs offscreen, as the
// superuser (no sandbox), without GPU; the print server's Flash policy port
// is a free one so that suites may run side by side.
#include <QByteArray>
#include <QtGlobal>

namespace {

struct WebEngineTestSetup {
    WebEngineTestSetup() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        qputenv("JX_FLASH_POLICY_PORT", "0");
    }
};

// Before main() creates the application and the browser reads its settings.
const WebEngineTestSetup setup;

} // namespace
