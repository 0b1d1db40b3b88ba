#pragma once
// Lines of standard input, read as they come without blocking the event loop.
#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>

namespace jx::launcherbar {

class ConsoleInput : public QObject {
    Q_OBJECT
public:
    explicit ConsoleInput(QObject* parent = nullptr);

signals:
    void line(const QString& text);  // UTF-8, without its line break
    void ended();

private:
    void readSome();

    QSocketNotifier notifier_;
    QByteArray pending_;
};

} // namespace jx::launcherbar
