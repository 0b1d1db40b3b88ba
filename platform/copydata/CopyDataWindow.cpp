#include "platform/copydata/CopyDataWindow.h"

#include "platform/copydata/IncomingConnection.h"
#include "platform/copydata/WindowFolder.h"
#include "platform/copydata/WindowRegistry.h"
#include "platform/core/Exception.h"
#include "platform/log/Logger.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <unistd.h>

namespace jx::copydata {

CopyDataWindow::CopyDataWindow(WindowRegistry& registry, const QString& className, const QString& title,
                               QObject* parent)
    : QObject(parent), registry_(&registry), className_(className), title_(title) {
    if (className.isEmpty()) throw Exception(QStringLiteral("copydata: a window needs a class name"));
    const QString path = QDir(registry.windowFolder()).filePath(folder::newEntry(className, title));
    if (QFile::encodeName(path).size() > folder::maxSocketPath()) {
        throw Exception(QStringLiteral("copydata: the window socket path %1 is longer than %2 bytes")
                            .arg(path)
                            .arg(folder::maxSocketPath()));
    }
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(path)) {
        throw Exception(QStringLiteral("copydata: window \"%1\" \"%2\" cannot listen on %3: %4")
                            .arg(className, title, path, server_.errorString()));
    }
    connect(&server_, &QLocalServer::newConnection, this, &CopyDataWindow::acceptPending);
    registry.attach(this);
}

CopyDataWindow::~CopyDataWindow() {
    if (registry_) registry_->detach(this);
    server_.close();  // removes the socket
}

WindowHandle CopyDataWindow::handle() const {
    return WindowHandle(server_.fullServerName(), static_cast<qint64>(getpid()));
}

qint64 CopyDataWindow::deliver(const CopyDataMessage& message) {
    if (!handler_) return 0;
    // A copy: the handler may replace itself.
    const CopyDataHandler handler = handler_;
    try {
        return handler(message);
    } catch (const std::exception& e) {
        log::PostLog(log::Level::Error, QStringLiteral("copydata: window \"%1\" failed on a message: %2")
                                            .arg(className_, messageOf(e)));
    } catch (...) {
        log::PostLog(log::Level::Error,
                     QStringLiteral("copydata: window \"%1\" failed on a message").arg(className_));
    }
    return 0;
}

void CopyDataWindow::acceptWaiting() {
    server_.waitForNewConnection(0);
    acceptPending();
}

void CopyDataWindow::acceptPending() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        auto* connection = new IncomingConnection(socket, *this);  // child of this window
        connections_.emplace_back(connection);
    }
}

std::vector<QPointer<IncomingConnection>> CopyDataWindow::connections() {
    std::erase_if(connections_, [](const QPointer<IncomingConnection>& c) { return c.isNull(); });
    return connections_;
}

} // namespace jx::copydata
