#include "report/exchange/TransferWait.h"

#include "report/exchange/ReplyPipe.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <optional>
#include <thread>

namespace jx::exchange {

namespace {

// Stops and joins the worker on every way out, so nothing it uses outlives it.
class WorkerThread {
public:
    WorkerThread(ReplyPipe& pipe, const std::function<void()>& transfer)
        : pipe_(pipe), thread_([&pipe, &transfer] {
              transfer();
              pipe.finish();
          }) {}
    ~WorkerThread() {
        pipe_.abandon();
        thread_.join();
    }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

private:
    ReplyPipe& pipe_;
    std::thread thread_;
};

bool hasEventLoop() {
    return QCoreApplication::instance() && QThread::currentThread()->eventDispatcher();
}

} // namespace

bool runWhileWaiting(ReplyPipe& pipe, const std::function<void()>& transfer,
                     const std::function<bool(const QByteArray&)>& deliver) {
    bool finished = false;
    bool delivering = true;
    const auto drain = [&] {
        const QByteArray bytes = pipe.take(finished);
        if (delivering && !bytes.isEmpty() && !deliver(bytes)) {
            delivering = false;
            pipe.abandon();
        }
    };

    // Declared before the worker: posted wake-ups name it, so it must outlive the thread.
    std::optional<QEventLoop> loop;
    if (hasEventLoop()) {
        loop.emplace();
        QEventLoop* target = &*loop;
        pipe.setWakeUp([target, &drain, &finished] {
            QMetaObject::invokeMethod(
                target,
                [target, &drain, &finished] {
                    drain();
                    if (finished) target->quit();
                },
                Qt::QueuedConnection);
        });
    }

    const WorkerThread worker(pipe, transfer);
    if (loop) {
        // Returns early only when the application quits (QCoreApplication::exit
        // ends every loop of its thread).
        loop->exec();
        if (!finished) return false;
    } else {
        while (!finished) {
            pipe.waitForBytes();
            drain();
        }
    }
    return true;
}

} // namespace jx::exchange
