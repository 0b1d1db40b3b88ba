#include "service/program/ModalWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace jx::service {

namespace {

// Runs `closed` after an accepted close of the window: the close event is
// seen before the window decides, so the check waits until it has.
class CloseWatch : public QObject {
public:
    CloseWatch(QWidget& window, std::function<void()> closed) : QObject(&window), closed_(std::move(closed)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            QPointer<QWidget> window = qobject_cast<QWidget*>(watched);
            QTimer::singleShot(0, this, [this, window] {
                if (!window || !window->isVisible()) closed_();
            });
        }
        return false;
    }

private:
    std::function<void()> closed_;
};

} // namespace

void RunModal(QWidget& window) {
    QEventLoop loop;
    new CloseWatch(window, [&loop] { loop.quit(); });
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    loop.exec();
}

void QuitWhenClosed(QWidget& window) {
    new CloseWatch(window, [] { QCoreApplication::quit(); });
}

} // namespace jx::service
