#pragma once
// Window lookup by class and title and synchronous WM_COPYDATA texts between
// programs of one logon session, over local sockets.
//
// All windows of a thread are registered with one registry on that thread;
// send from that thread. A send waits until the receiving window's handler
// has returned and gives back its result, like SendMessage. While it waits,
// messages sent to this registry's windows are handled (only those: no other
// event is processed), so two programs that send to each other at the same
// time, or a receiver that answers with a message of its own while the
// sender waits, do not lock up.
//
// A receiver that is alive but busy in a modal loop or in a send of its own
// keeps its sender waiting; one that shows no sign of life for the reply
// time-out (a hung program) fails the send.
#include "platform/copydata/CopyDataWindow.h"
#include "platform/copydata/WindowHandle.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <vector>

class QLocalSocket;
class QDeadlineTimer;

namespace jx::copydata {

class WindowRegistry : public QObject {
    Q_OBJECT
public:
    // Windows of this user's logon session (the runtime folder).
    explicit WindowRegistry(QObject* parent = nullptr);
    // Windows under another runtime folder: a separate session (tests).
    explicit WindowRegistry(const QString& runtimeFolder, QObject* parent = nullptr);
    ~WindowRegistry() override;

    // Throws jx::Exception when the window cannot be registered.
    std::unique_ptr<CopyDataWindow> registerWindow(const QString& className, const QString& title);

    // The window of that class (case-insensitive) and title (exact); an empty
    // title matches any title. With several, the most recently registered.
    // Leftovers of programs that ended without closing their windows are
    // skipped and removed. A null handle when there is none.
    WindowHandle FindWindow(const QString& className, const QString& title = {}) const;

    // Sends the text with the number `dwData`; the receiver is told
    // cbData = characters + 1. Returns the receiver's result. Throws
    // jx::Exception when the window is gone, gives no sign of life for the
    // reply time-out, or the text is too long for one message.
    qint64 SendCopyData(const WindowHandle& window, quint64 dwData, const QString& text);

    void setReplyTimeout(std::chrono::milliseconds timeout) { replyTimeout_ = timeout; }
    std::chrono::milliseconds replyTimeout() const { return replyTimeout_; }
    // How often a running handler tells its sender that it is still at work.
    void setBusyInterval(std::chrono::milliseconds interval);

    // The folder of the window sockets; throws jx::Exception when unusable.
    QString windowFolder() const;

private:
    friend class CopyDataWindow;
    friend class IncomingConnection;

    void attach(CopyDataWindow* window);
    void detach(CopyDataWindow* window);
    void dispatchStarted(IncomingConnection* connection);
    void dispatchEnded(IncomingConnection* connection);
    void sendBusySigns();
    int msUntilBusySigns() const;  // -1 when no handler runs
    // Waits for the call's answer or anything to serve, and serves it.
    void pump(QLocalSocket& call, const QDeadlineTimer& idle);

    QString runtimeFolder_;
    QString runtimeFailure_;
    std::chrono::milliseconds replyTimeout_{10000};
    std::chrono::milliseconds busyInterval_{500};
    std::vector<QPointer<CopyDataWindow>> windows_;
    std::vector<QPointer<IncomingConnection>> dispatching_;
    QTimer busyTimer_;
    QElapsedTimer sinceBusy_;
};

} // namespace jx::copydata
