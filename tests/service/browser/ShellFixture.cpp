#include "tests/service/browser/ShellFixture.h"

#include "platform/ini/IniFile.h"
#include "tests/service/browser/EventWait.h"

#include <QApplication>
#include <QDir>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace jx::test {

void ShellFixture::writeIni(const QString& section, const QString& key, const QString& value) {
    IniFile(program_.filePath(QStringLiteral("nerova.ini"))).writeString(section, key, value);
}

quint16 ShellFixture::useFreePort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    writeIni(QStringLiteral("系统设置"), QStringLiteral("WEBSOCKET端口"), QString::number(port));
    return port;
}

std::unique_ptr<service::TMainForm1> ShellFixture::makeWindow(const QStringList& arguments) {
    // The service log goes to .\jxlog of the current folder: the program's here.
    QDir::setCurrent(program_.path());
    service::ShellEnvironment environment;
    environment.programFolder = program_.path();
    environment.windowFolder = windows_.path();
    environment.killProcess = [this](int code) { kills_.push_back(code); };
    environment.terminateApplication = [this] { ++terminations_; };
    return std::make_unique<service::TMainForm1>(arguments, std::move(environment));
}

void ShellFixture::showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(WaitUntil([&] { return window.isActiveWindow(); }, 30000));
}

bool ShellFixture::waitFor(const std::function<bool()>& done, int timeoutMs) { return WaitUntil(done, timeoutMs); }

QVariant ShellFixture::runScript(QWebEnginePage& page, const QString& script) {
    QVariant result;
    bool answered = false;
    page.runJavaScript(script, [&](const QVariant& value) {
        result = value;
        answered = true;
    });
    EXPECT_TRUE(waitFor([&] { return answered; })) << script.toStdString();
    return result;
}

bool ShellFixture::waitForLoad(service::TMainForm1& window, const QString& url) {
    // The test pages are titled by their file name.
    QWebEngineView* view = window.WebBrowser1();
    const QString name = QUrl(url).fileName();
    return waitFor([&] { return view->url() == QUrl(url) && !view->page()->isLoading() && view->title() == name; });
}

std::vector<QString> ShellFixture::boxTexts() const {
    std::vector<QString> texts;
    for (const auto& box : boxes_.shown()) texts.push_back(box.text);
    return texts;
}

} // namespace jx::test
