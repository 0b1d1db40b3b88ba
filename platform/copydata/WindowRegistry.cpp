#include "platform/copydata/WindowRegistry.h"

#include "platform/copydata/IncomingConnection.h"
#include "platform/copydata/WindowFolder.h"
#include "platform/core/Exception.h"
#include "platform/instance/InstanceMutex.h"
#include "platform/log/Logger.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <algorithm>
#include <cerrno>
#include <signal.h>

namespace jx::copydata {

namespace {

bool processAlive(qint64 pid) {
    if (pid <= 0) return true;  // unknown: leave the entry alone
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

WindowRegistry::WindowRegistry(QObject* parent) : QObject(parent) {
    runtimeFolder_ = InstanceMutex::runtimeFolder(&runtimeFailure_);
    busyTimer_.callOnTimeout(this, &WindowRegistry::sendBusySigns);
}

WindowRegistry::WindowRegistry(const QString& runtimeFolder, QObject* parent)
    : QObject(parent), runtimeFolder_(runtimeFolder) {
    busyTimer_.callOnTimeout(this, &WindowRegistry::sendBusySigns);
}

WindowRegistry::~WindowRegistry() = default;

QString WindowRegistry::windowFolder() const {
    if (runtimeFolder_.isEmpty()) {
        throw Exception(QStringLiteral("copydata: no runtime folder: %1").arg(runtimeFailure_));
    }
    return folder::open(runtimeFolder_);
}

std::unique_ptr<CopyDataWindow> WindowRegistry::registerWindow(const QString& className, const QString& title) {
    return std::make_unique<CopyDataWindow>(*this, className, title);
}

WindowHandle WindowRegistry::FindWindow(const QString& className, const QString& title) const {
    if (className.isEmpty()) return {};
    QString windows;
    try {
        windows = windowFolder();
    } catch (const Exception& e) {
        log::PostLog(log::Level::Warning, e.message());
        return {};
    }
    const int probeMs = static_cast<int>(std::min<qint64>(replyTimeout_.count(), 2000));
    for (const QString& entry : folder::entries(windows, folder::prefix(className, title))) {
        const QString path = QDir(windows).filePath(entry);
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(probeMs)) {
            probe.abort();
            return WindowHandle(path, folder::processOf(entry));
        }
        // Nobody listens: a program that ended without closing its window.
        // A socket whose program still runs may be one being set up.
        const auto error = probe.error();
        if ((error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError)
            && !processAlive(folder::processOf(entry))) {
            QFile::remove(path);
        }
    }
    return {};
}

void WindowRegistry::setBusyInterval(std::chrono::milliseconds interval) {
    busyInterval_ = std::max(interval, std::chrono::milliseconds(1));
    if (busyTimer_.isActive()) busyTimer_.start(busyInterval_);
}

void WindowRegistry::attach(CopyDataWindow* window) { windows_.emplace_back(window); }

void WindowRegistry::detach(CopyDataWindow* window) {
    std::erase_if(windows_, [window](const QPointer<CopyDataWindow>& w) { return w.isNull() || w == window; });
}

void WindowRegistry::dispatchStarted(IncomingConnection* connection) {
    dispatching_.emplace_back(connection);
    if (!busyTimer_.isActive()) {
        busyTimer_.start(busyInterval_);
        sinceBusy_.start();
    }
}

void WindowRegistry::dispatchEnded(IncomingConnection* connection) {
    std::erase_if(dispatching_,
                  [connection](const QPointer<IncomingConnection>& c) { return c.isNull() || c == connection; });
    if (dispatching_.empty()) busyTimer_.stop();
}

void WindowRegistry::sendBusySigns() {
    std::erase_if(dispatching_, [](const QPointer<IncomingConnection>& c) { return c.isNull(); });
    for (const auto& connection : dispatching_) connection->sendBusy();
    sinceBusy_.restart();
    if (dispatching_.empty()) busyTimer_.stop();
}

int WindowRegistry::msUntilBusySigns() const {
    if (dispatching_.empty()) return -1;
    return static_cast<int>(std::max<qint64>(0, busyInterval_.count() - sinceBusy_.elapsed()));
}

} // namespace jx::copydata
