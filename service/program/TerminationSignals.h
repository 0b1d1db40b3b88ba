#pragma once
// SIGTERM and SIGINT end the service the way its own "退出" does: the message
// loop returns, the main window is destroyed (the server stops and reports
// its shut-down) and the logs are flushed. A second signal while that runs
// ends the process at once with the signal's default action.
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace jx::service {

class TerminationSignals : public QObject {
public:
    // `onSignal` runs on the thread that made this object, from its event
    // loop, never inside the signal handler.
    explicit TerminationSignals(std::function<void()> onSignal);
    // Puts the previous handlers back.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The last signal received (0 when none).
    int received() const { return received_; }

private:
    void drain();

    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
    int received_ = 0;
};

} // namespace jx::service
