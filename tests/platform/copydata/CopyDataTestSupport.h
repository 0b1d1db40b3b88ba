#pragma once
// Helpers of the copydata tests: waiting with the event loop running, and the
// launcher bar program as a peer in its own process.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace jx::test {

// Runs the event loop (this thread's windows are served) until `done` holds
// or the time is up; returns whether it holds.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 20000);

// A jxlauncherbar in its own process with its own runtime folder, and the
// lines it has printed so far.
class BarProcess {
public:
    BarProcess(const QString& runtimeFolder, const QStringList& arguments);
    ~BarProcess();

    // Sends one line to the bar's standard input.
    void command(const QString& line);
    // Waits for a line that contains `text`; `serve` runs the event loop
    // meanwhile, otherwise this thread blocks (its windows are not served).
    bool waitForLine(const QString& text, bool serve = true, int timeoutMs = 20000);
    bool hasLine(const QString& text) const;
    // Index of the first line that contains the text, -1 when none.
    int indexOf(const QString& text) const;
    QStringList lines() const { return lines_; }
    QString all() const { return lines_.join(QLatin1Char('\n')); }
    // SIGKILL: the bar leaves its socket behind.
    void killHard();
    // SIGTERM; returns whether the bar ended.
    bool terminate();
    qint64 processId() const { return process_->processId(); }

private:
    void collect();

    std::unique_ptr<QProcess> process_;
    QByteArray pending_;
    QStringList lines_;
};

} // namespace jx::test
