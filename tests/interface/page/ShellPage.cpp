#include "tests/interface/page/ShellPage.h"

#include "service/browser/ShellWebPage.h"
#include "service/config/NerovaIni.h"
#include "tests/platform/activex/LibraryFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineView>

namespace jx::test {

void ShellPage::SetUp() {
    ASSERT_TRUE(RegisterComLibrary(QStringLiteral(JX_INTERFACE_LIBRARY)));
    useFreePort();
}

std::unique_ptr<service::TMainForm1> ShellPage::openPage(const QString& name, const QString& script) {
    pages_.add(name, QStringLiteral("<!DOCTYPE html><meta charset=\"utf-8\"><title>%1</title><script>%2</script>")
                         .arg(name, script));
    const QString url = pages_.url(name);
    writeIni(service::kServerSection, service::kAddressKey, url);
    auto window = makeWindow({});
    if (!waitForLoad(*window, url)) {
        ADD_FAILURE() << "page not loaded: " << url.toStdString();
        return nullptr;
    }
    return window;
}

QString ShellPage::call(const QString& expression) {
    return runScript(*window_->page(), QStringLiteral("String(%1)").arg(expression)).toString();
}

QStringList ShellPage::list(const QString& name) {
    const QString json = runScript(*window_->page(), QStringLiteral("JSON.stringify(%1)").arg(name)).toString();
    QStringList entries;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array()) entries << v.toString();
    return entries;
}

bool ShellPage::waitForEntries(const QString& name, int count) {
    return waitFor([&] { return call(name + QStringLiteral(".length")).toInt() >= count; }, 60000);
}

} // namespace jx::test
