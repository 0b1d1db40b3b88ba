#pragma once
// A window that others find by class and title and send WM_COPYDATA texts
// to: a local server in the session's window folder. Every message is handed
// to the handler on the registry's thread while its sender waits; the
// handler's result is the sender's answer. The socket goes with the window.
#include "platform/copydata/CopyDataMessage.h"
#include "platform/copydata/WindowHandle.h"

#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace jx::copydata {

class IncomingConnection;
class WindowRegistry;

using CopyDataHandler = std::function<qint64(const CopyDataMessage&)>;

class CopyDataWindow : public QObject {
    Q_OBJECT
public:
    // Throws jx::Exception when the window cannot be registered.
    CopyDataWindow(WindowRegistry& registry, const QString& className, const QString& title,
                   QObject* parent = nullptr);
    ~CopyDataWindow() override;

    const QString& className() const { return className_; }
    const QString& title() const { return title_; }
    WindowHandle handle() const;

    // Without a handler every message is answered with 0. An exception that
    // leaves the handler is logged and answered with 0.
    void setHandler(CopyDataHandler handler) { handler_ = std::move(handler); }

private:
    friend class IncomingConnection;
    friend class WindowRegistry;

    qint64 deliver(const CopyDataMessage& message);
    // Takes the connections the server holds, also from outside the event loop.
    void acceptWaiting();
    void acceptPending();
    qintptr serverDescriptor() const { return server_.socketDescriptor(); }
    std::vector<QPointer<IncomingConnection>> connections();

    QPointer<WindowRegistry> registry_;
    QString className_;
    QString title_;
    QLocalServer server_;
    std::vector<QPointer<IncomingConnection>> connections_;
    CopyDataHandler handler_;
};

} // namespace jx::copydata
