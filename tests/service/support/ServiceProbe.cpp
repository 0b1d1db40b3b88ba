// The service's start in a process of its own, with hooks that print what
// the windows would do:
//   service_probe entry [hold]    the program entry; "hold" keeps the message
//                                 loop running until stdin closes
// Prints one line per event: "initialize", "taskbar <0|1>", "tray", "shell",
// "run", "box <caption>|<icon>|<buttons>|<text>", finally "exit <code>".
// JX_TEST_LOG_FILE names a plain log file for the process logger.
#include "platform/desktop/MessageBox.h"
#include "platform/log/Logger.h"
#include "service/startup/ProgramEntry.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class PrintingPresenter : public jx::desktop::MessageBoxPresenter {
public:
    jx::desktop::Answer show(const jx::desktop::MessageBoxRequest& r) override {
        say(QStringLiteral("box %1|%2|%3|%4")
                .arg(r.caption)
                .arg(static_cast<int>(r.icon))
                .arg(static_cast<int>(r.buttons))
                .arg(r.text));
        return jx::desktop::Answer::Ok;
    }
};

int runEntry(bool hold) {
    jx::service::EntryHooks hooks;
    hooks.initializeApplication = [] { say(QStringLiteral("initialize")); };
    hooks.createBrowserShellWindow = [] { say(QStringLiteral("shell")); };
    hooks.createTrayServiceWindow = [] { say(QStringLiteral("tray")); };
    hooks.setMainFormOnTaskBar = [](bool on) { say(QStringLiteral("taskbar %1").arg(on ? 1 : 0)); };
    hooks.runMessageLoop = [hold] {
        say(QStringLiteral("run"));
        if (hold) {
            std::string line;
            while (std::getline(std::cin, line)) {
            }
        }
        return 3;
    };
    return jx::service::RunProgramEntry(hooks);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return 64;
    const QString logFile = qEnvironmentVariable("JX_TEST_LOG_FILE");
    if (!logFile.isEmpty()) jx::log::Logger::instance().addFileWriter({logFile, true, false, 0});
    jx::desktop::PresenterGuard presenter(std::make_shared<PrintingPresenter>());

    int code = 64;
    if (args[1] == QLatin1String("entry")) {
        code = runEntry(args.size() > 2 && args[2] == QLatin1String("hold"));
    }
    jx::log::Logger::instance().flush();
    say(QStringLiteral("exit %1").arg(code));
    return code;
}
