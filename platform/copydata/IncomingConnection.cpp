#include "platform/copydata/IncomingConnection.h"

#include "platform/copydata/CopyDataWindow.h"
#include "platform/copydata/Frame.h"
#include "platform/copydata/WindowRegistry.h"
#include "platform/core/Exception.h"
#include "platform/log/Logger.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace jx::copydata {

namespace {

// The socket folder is private already; this also holds if it is not.
bool fromThisUser(qintptr descriptor) {
    ucred peer {};
    socklen_t size = sizeof peer;
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == geteuid();
}

} // namespace

IncomingConnection::IncomingConnection(QLocalSocket* socket, CopyDataWindow& window)
    : QObject(&window), socket_(socket), window_(&window) {
    socket_->setParent(this);
    connect(socket_, &QLocalSocket::readyRead, this, &IncomingConnection::readRequests);
    connect(socket_, &QLocalSocket::disconnected, this, &IncomingConnection::closed);
    if (!fromThisUser(socket_->socketDescriptor())) {
        drop(QStringLiteral("a sender of another user"));
        return;
    }
    readRequests();  // what came with the connection
}

WindowRegistry* IncomingConnection::registry() const { return window_ ? window_->registry_.data() : nullptr; }

void IncomingConnection::serve(short events) {
    if (events & POLLOUT) socket_->flush();
    if (events & (POLLIN | POLLHUP | POLLERR)) {
        QPointer<IncomingConnection> self(this);
        socket_->waitForReadyRead(0);  // reads what arrived; readyRead serves it
        if (self) readRequests();
    }
}

void IncomingConnection::sendBusy() {
    if (socket_->state() != QLocalSocket::ConnectedState) return;
    socket_->write(frame::busy());
    socket_->flush();
}

void IncomingConnection::readRequests() {
    while (!dispatching_ && socket_->state() == QLocalSocket::ConnectedState) {
        frame::Frame next;
        QString failure;
        switch (frame::take(*socket_, next, failure)) {
        case frame::Status::Incomplete:
            return;
        case frame::Status::Invalid:
            drop(failure);
            return;
        case frame::Status::Complete:
            break;
        }
        if (next.type != frame::Type::Request) {
            drop(QStringLiteral("copydata: a sender sent an answer"));
            return;
        }
        QPointer<IncomingConnection> self(this);
        dispatch(next.body);
        if (!self) return;
    }
}

void IncomingConnection::dispatch(const QByteArray& body) {
    CopyDataMessage message;
    try {
        message = frame::parseRequest(body);
    } catch (const Exception& e) {
        drop(e.message());
        return;
    }
    if (!window_) return;
    QPointer<IncomingConnection> self(this);
    QPointer<WindowRegistry> registry(this->registry());
    dispatching_ = true;
    if (registry) registry->dispatchStarted(this);
    const qint64 result = window_->deliver(message);
    // The handler may have closed the window and with it this connection.
    if (!self) return;
    dispatching_ = false;
    if (registry) registry->dispatchEnded(this);
    if (closeAfterDispatch_) {
        deleteLater();
        return;
    }
    socket_->write(frame::reply(result));
    socket_->flush();
}

void IncomingConnection::drop(const QString& why) {
    log::PostLog(log::Level::Warning, QStringLiteral("copydata: connection to window \"%1\" dropped: %2")
                                          .arg(window_ ? window_->className() : QString(), why));
    socket_->abort();
    if (!dispatching_) deleteLater();
}

void IncomingConnection::closed() {
    if (dispatching_) {
        closeAfterDispatch_ = true;  // the sender gave up; the handler still runs
        return;
    }
    deleteLater();
}

} // namespace jx::copydata
