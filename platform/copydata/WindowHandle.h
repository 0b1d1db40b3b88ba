#pragma once
// A window found by class and title: the local socket it listens on. A null
// handle is "no such window".
#include <QString>
#include <QtGlobal>
#include <utility>

namespace jx::copydata {

class WindowHandle {
public:
    WindowHandle() = default;
    WindowHandle(QString socketPath, qint64 processId) : path_(std::move(socketPath)), pid_(processId) {}

    bool isNull() const { return path_.isEmpty(); }
    explicit operator bool() const { return !isNull(); }
    const QString& socketPath() const { return path_; }
    // The process that registered the window.
    qint64 processId() const { return pid_; }

    friend bool operator==(const WindowHandle&, const WindowHandle&) = default;

private:
    QString path_;
    qint64 pid_ = 0;
};

} // namespace jx::copydata
