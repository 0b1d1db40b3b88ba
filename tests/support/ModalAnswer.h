#pragma once
// Answers the next modal window of type D (any window: QWidget) as a user
// would: as soon as one is the active modal window, the action runs on it
// (it accepts, rejects or closes it). Watching ends with the object.
#include <QApplication>
#include <QTimer>
#include <functional>

namespace jx::test {

template <typename D = QWidget>
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(D&)> action) : FAction(std::move(action)) {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
                FTimer.stop();
                ++FAnswered;
                FAction(*dialog);
            }
        });
        FTimer.start();
    }

    // How many dialogs were answered (0 or 1).
    int answered() const { return FAnswered; }

private:
    std::function<void(D&)> FAction;
    QTimer FTimer;
    int FAnswered = 0;
};

} // namespace jx::test
