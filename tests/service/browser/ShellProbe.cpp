// browser_shell_probe: the browser shell window in a process of its own, as
// the program runs it. Its command line is the window's. Environment:
//   JX_PROBE_FOLDER   the program folder (nerova.ini), also the folder it
//                     runs in (jxlog)
//   JX_PROBE_ANSWER   "Yes" or "No", the answer to every question box
//   JX_PROBE_CLOSE=1  closes the window as soon as the event loop runs
// Prints one line per event: "shown", "box <text>", "after-close",
// "loop-ended <code>".
#include "platform/desktop/MessageBox.h"
#include "platform/log/Logger.h"
#include "service/browser/TMainForm1.h"
#include "service/browser/WebEngineEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class AnsweringPresenter : public jx::desktop::MessageBoxPresenter {
public:
    explicit AnsweringPresenter(jx::desktop::Answer answer) : answer_(answer) {}
    jx::desktop::Answer show(const jx::desktop::MessageBoxRequest& request) override {
        say(QStringLiteral("box ") + request.text.section(QLatin1Char('\r'), 0, 0));
        return request.buttons == jx::desktop::Buttons::YesNo ? answer_ : jx::desktop::Answer::Ok;
    }

private:
    jx::desktop::Answer answer_;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    jx::service::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    const auto answer = qEnvironmentVariable("JX_PROBE_ANSWER") == QStringLiteral("No") ? jx::desktop::Answer::No
                                                                                         : jx::desktop::Answer::Yes;
    jx::desktop::PresenterGuard boxes(std::make_shared<AnsweringPresenter>(answer));

    jx::service::ShellEnvironment environment;
    environment.programFolder = qEnvironmentVariable("JX_PROBE_FOLDER");
    // Started from its folder, as the program is: the logs go there.
    QDir::setCurrent(environment.programFolder);
    jx::service::TMainForm1 window(app.arguments().mid(1), environment);
    window.show();
    say(QStringLiteral("shown"));
    if (qEnvironmentVariable("JX_PROBE_CLOSE") == QStringLiteral("1")) {
        QTimer::singleShot(0, &window, [&window] {
            jx::log::PostLog(jx::log::Level::Alert, QStringLiteral("probe closing"));
            window.close();
            say(QStringLiteral("after-close"));
        });
    }
    const int code = app.exec();
    say(QStringLiteral("loop-ended %1").arg(code));
    return code;
}
