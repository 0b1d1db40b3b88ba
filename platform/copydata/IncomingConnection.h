#pragma once
// One sender connected to a window: reads its requests, has the window
// handle each and writes the answer back. While the handler runs no further
// request of this sender is read (it waits for its answer anyway).
#include <QByteArray>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>

namespace jx::copydata {

class CopyDataWindow;
class WindowRegistry;

class IncomingConnection : public QObject {
    Q_OBJECT
public:
    // Takes over the socket; drops it at once when it is not of this user.
    IncomingConnection(QLocalSocket* socket, CopyDataWindow& window);

    bool isDispatching() const { return dispatching_; }
    qintptr descriptor() const { return socket_->socketDescriptor(); }
    bool hasPendingWrites() const { return socket_->bytesToWrite() > 0; }

    // Serves readiness seen by a sender's wait (poll revents).
    void serve(short events);
    // Tells the waiting sender that its message is still being handled.
    void sendBusy();

private:
    void readRequests();
    void dispatch(const QByteArray& body);
    void drop(const QString& why);
    void closed();
    WindowRegistry* registry() const;

    QLocalSocket* socket_;  // child of this
    QPointer<CopyDataWindow> window_;
    bool dispatching_ = false;
    bool closeAfterDispatch_ = false;
};

} // namespace jx::copydata
