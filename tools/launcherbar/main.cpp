// jxlauncherbar: a stand-in for the outside launcher bar that docks the print
// service's browser window, for demonstrations and tests. See LauncherBar.h
// for its output and BarSettings.cpp for its options.
#include "platform/core/Exception.h"
#include "tools/launcherbar/BarSettings.h"
#include "tools/launcherbar/BarWindow.h"
#include "tools/launcherbar/ConsoleInput.h"
#include "tools/launcherbar/LauncherBar.h"
#include "tools/launcherbar/QuitOnSignal.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <memory>

using namespace jx::launcherbar;

namespace {

// One line of standard input: a text to send, or a command.
void obey(LauncherBar& bar, const QString& line) {
    if (line.startsWith(QStringLiteral("::"))) {
        bar.send(line.mid(1));
    } else if (line == QStringLiteral(":quit")) {
        QCoreApplication::quit();
    } else if (line == QStringLiteral(":find")) {
        bar.print(bar.targetExists() ? QStringLiteral("found") : QStringLiteral("not-found"));
    } else if (line.startsWith(QStringLiteral(":rect "))) {
        const QStringList parts = line.mid(6).split(QLatin1Char(','));
        int v[4] = {};
        bool ok = parts.size() == 4;
        for (int i = 0; ok && i < 4; ++i) v[i] = parts[i].trimmed().toInt(&ok);
        if (ok) bar.setRect(QRect(v[0], v[1], v[2], v[3]));
        bar.print(ok ? QStringLiteral("rect ") + rectText(bar.rect()) : QStringLiteral("bad-rect"));
    } else if (line.startsWith(QLatin1Char(':'))) {
        bar.print(QStringLiteral("unknown-command ") + line);
    } else if (!line.isEmpty()) {
        bar.send(line);
    }
}

} // namespace

int main(int argc, char** argv) {
    bool gui = false;
    for (int i = 1; i < argc; ++i) gui = gui || qstrcmp(argv[i], "--gui") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (gui) app = std::make_unique<QApplication>(argc, argv);
    else app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("jxlauncherbar"));

    BarSettings settings;
    try {
        settings = parseSettings(QCoreApplication::arguments());
    } catch (const jx::Exception& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 2;
    }
    if (!settings.help.isEmpty()) {
        std::fputs(settings.help.toLocal8Bit().constData(), stdout);
        return 0;
    }
    QuitOnSignal quitOnSignal;
    const QRect rect = settings.rect.value_or(gui ? BarWindow::defaultPlace() : QRect(0, 0, 80, 600));
    std::unique_ptr<LauncherBar> bar;
    try {
        bar = std::make_unique<LauncherBar>(std::move(settings), rect);
    } catch (const jx::Exception& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    std::unique_ptr<BarWindow> window;
    if (gui) {
        window = std::make_unique<BarWindow>(*bar);
        window->show();
    }
    ConsoleInput input;
    QObject::connect(&input, &ConsoleInput::line, bar.get(), [&bar](const QString& line) { obey(*bar, line); });
    // Without a window, the end of the input ends the bar.
    if (!gui) QObject::connect(&input, &ConsoleInput::ended, app.get(), &QCoreApplication::quit);
    bar->start();
    const int code = app->exec();
    window.reset();
    bar.reset();
    return code;
}
