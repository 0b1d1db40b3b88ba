#pragma once
// Ends the event loop on SIGTERM, SIGINT or SIGHUP, so that the bar closes
// its window (its socket goes) and ends the program it started, instead of
// leaving both behind.
#include <QObject>
#include <QSocketNotifier>

namespace jx::launcherbar {

class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

private:
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;  // child of this
};

} // namespace jx::launcherbar
