// The sending side of WindowRegistry: one connection per message, then a
// wait that serves this registry's own windows meanwhile.
#include "platform/copydata/Frame.h"
#include "platform/copydata/IncomingConnection.h"
#include "platform/copydata/WindowRegistry.h"
#include "platform/core/Exception.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <functional>
#include <poll.h>

namespace jx::copydata {

qint64 WindowRegistry::SendCopyData(const WindowHandle& window, quint64 dwData, const QString& text) {
    // Only this thread's windows are served while the send waits.
    if (QThread::currentThread() != thread()) {
        throw Exception(QStringLiteral("copydata: a send must come from the thread of its registry"));
    }
    if (window.isNull()) throw Exception(QStringLiteral("copydata: no window to send to"));
    const QByteArray request = frame::request({dwData, cbDataOf(text), text});

    QLocalSocket call;
    call.connectToServer(window.socketPath());
    if (!call.waitForConnected(static_cast<int>(replyTimeout_.count()))) {
        throw Exception(QStringLiteral("copydata: window %1 cannot be reached: %2")
                            .arg(window.socketPath(), call.errorString()));
    }
    call.write(request);

    QDeadlineTimer idle(replyTimeout_);
    for (;;) {
        call.flush();
        frame::Frame answer;
        QString failure;
        const frame::Status status = frame::take(call, answer, failure);
        if (status == frame::Status::Invalid) throw Exception(failure);
        if (status == frame::Status::Complete) {
            if (answer.type == frame::Type::Reply) return frame::parseReply(answer.body);
            if (answer.type != frame::Type::Busy) {
                throw Exception(QStringLiteral("copydata: window %1 answered with a message").arg(window.socketPath()));
            }
            idle.setRemainingTime(replyTimeout_);
            continue;
        }
        if (call.state() != QLocalSocket::ConnectedState) {
            throw Exception(QStringLiteral("copydata: window %1 closed before it answered").arg(window.socketPath()));
        }
        if (idle.hasExpired()) {
            throw Exception(QStringLiteral("copydata: window %1 gave no answer within %2 ms")
                                .arg(window.socketPath())
                                .arg(replyTimeout_.count()));
        }
        pump(call, idle);
    }
}

void WindowRegistry::pump(QLocalSocket& call, const QDeadlineTimer& idle) {
    std::vector<pollfd> fds;
    std::vector<std::function<void(short)>> serve;
    auto watch = [&](qintptr fd, short events, std::function<void(short)> action) {
        if (fd < 0) return;
        fds.push_back({static_cast<int>(fd), events, 0});
        serve.push_back(std::move(action));
    };

    watch(call.socketDescriptor(), static_cast<short>(POLLIN | (call.bytesToWrite() > 0 ? POLLOUT : 0)),
          [&call](short events) {
              if (events & POLLOUT) call.flush();
              if (events & (POLLIN | POLLHUP | POLLERR)) call.waitForReadyRead(0);
          });
    std::erase_if(windows_, [](const QPointer<CopyDataWindow>& w) { return w.isNull(); });
    for (const QPointer<CopyDataWindow>& window : windows_) {
        watch(window->serverDescriptor(), POLLIN, [window](short) {
            if (window) window->acceptWaiting();
        });
        for (const QPointer<IncomingConnection>& connection : window->connections()) {
            // One whose handler runs further up this stack waits for it.
            if (connection->isDispatching()) continue;
            watch(connection->descriptor(),
                  static_cast<short>(POLLIN | (connection->hasPendingWrites() ? POLLOUT : 0)),
                  [connection](short events) {
                      if (connection) connection->serve(events);
                  });
        }
    }

    qint64 wait = std::max<qint64>(0, idle.remainingTime());
    if (const int busy = msUntilBusySigns(); busy >= 0) wait = std::min<qint64>(wait, busy);
    const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(wait));
    if (ready < 0 && errno != EINTR) {
        throw Exception(QStringLiteral("copydata: waiting for an answer failed: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i) {
        if (fds[i].revents != 0) serve[i](fds[i].revents);
    }
    if (msUntilBusySigns() == 0) sendBusySigns();
}

} // namespace jx::copydata
