#pragma once
// Warnings about refused peers for the service log. A hostile page can be
// refused thousands of times a second; each kind of refusal is written once,
// then summed up at most once per interval while it goes on, so the log
// stays readable and bounded. (The protocol log keeps a line for each.)
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>

namespace jx::websocket {

class RefusalWarnings : public QObject {
public:
    enum class Kind { ForeignHost, ForeignOrigin, ConnectionLimit, HeldBackLimit };
    using Post = std::function<void(const QString&)>;

    explicit RefusalWarnings(Post post, QObject* parent = nullptr);

    // Takes effect for windows opened afterwards.
    void setInterval(int milliseconds) { intervalMs_ = milliseconds; }

    // Posts `line` when no refusal of its kind was posted within the
    // interval; otherwise counts it for the summary at the interval's end.
    void warn(Kind kind, const QString& line);
    // Posts the summaries still open now (server stop).
    void flush();

private:
    struct Window {
        QTimer timer;
        qint64 suppressed = 0;
        QString last;  // the newest refusal counted
    };
    void close(Window& window, bool reopen);

    Post post_;
    int intervalMs_ = 60 * 1000;
    std::array<Window, 4> windows_;
};

} // namespace jx::websocket
