#pragma once
// The test launcher bar program (jxlauncherbar) in a window folder of its
// own: lines written to it are sent to the service's window, and every line
// it prints is kept. Waiting keeps this process's event loop going, so that
// the window here serves the bar's messages meanwhile.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace jx::test {

class BarProcess {
public:
    // Started with XDG_RUNTIME_DIR = `windowFolder`, the options given, and
    // `environment` ("NAME=value") added for it and the program it starts.
    BarProcess(const QString& windowFolder, const QStringList& options, const QStringList& environment = {});
    ~BarProcess();

    // Waits for the bar's "ready" line; false when it did not come.
    bool ready();
    // Sends `text` to the window (one input line) and waits until the bar
    // reports the send done; the lines the bar printed in between.
    QStringList send(const QString& text);
    // Waits for a line equal to `line`, printed from now on or already.
    bool waitForLine(const QString& line, int timeoutMs = 20000);
    QStringList lines() const { return lines_; }
    // Ends the bar by closing its input.
    void quit();

private:
    void take();

    QProcess process_;
    QStringList lines_;
    QByteArray pending_;
};

} // namespace jx::test
