#pragma once
// The bar itself: its window, the program it starts and the messages. Every
// event is printed as one line "<tag>: <event> ..." on standard output:
//   args a|b|...            the positional arguments (when there are any)
//   ready                   the bar's window is registered
//   started <pid>           the program runs; start-failed <why>
//   finished <exit code>    the program ended
//   received <dwData> <cbData> <text>
//   sending <text>          just before a send, which then blocks
//   sent <result> <text>    not-found <text>    send-failed <why>
#include "platform/copydata/WindowRegistry.h"
#include "tools/launcherbar/BarSettings.h"

#include <QObject>
#include <QProcess>
#include <QRect>
#include <memory>

namespace jx::launcherbar {

class LauncherBar : public QObject {
    Q_OBJECT
public:
    // Throws jx::Exception when the bar's window cannot be registered.
    explicit LauncherBar(BarSettings settings, QRect rect, QObject* parent = nullptr);
    ~LauncherBar() override;

    // Starts the program and sends the texts of the command line.
    void start();
    // Sends a text to the target window; false when it failed or was not found.
    bool send(const QString& text);
    bool targetExists() const;
    void setRect(const QRect& rect) { rect_ = rect; }
    QRect rect() const { return rect_; }
    // Prints one event line.
    void print(const QString& line) const;

signals:
    void received(const QString& text);

private:
    qint64 handle(const copydata::CopyDataMessage& message);
    void startProgram();

    BarSettings settings_;
    QRect rect_;
    copydata::WindowRegistry registry_;
    std::unique_ptr<copydata::CopyDataWindow> window_;
    std::unique_ptr<QProcess> program_;
};

} // namespace jx::launcherbar
