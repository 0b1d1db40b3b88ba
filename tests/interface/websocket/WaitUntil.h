#pragma once
// Runs the test thread's events until `done` holds; false after `ms`.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace jx::test {

inline bool WaitUntil(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace jx::test
