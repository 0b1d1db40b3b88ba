#include "platform/websocket/RefusalWarnings.h"

namespace jx::websocket {

RefusalWarnings::RefusalWarnings(Post post, QObject* parent) : QObject(parent), post_(std::move(post)) {
    for (Window& window : windows_) {
        window.timer.setSingleShot(true);
        connect(&window.timer, &QTimer::timeout, this, [this, &window] { close(window, true); });
    }
}

void RefusalWarnings::warn(Kind kind, const QString& line) {
    Window& window = windows_[static_cast<std::size_t>(kind)];
    if (window.timer.isActive()) {
        ++window.suppressed;
        window.last = line;
        return;
    }
    post_(line);
    window.timer.start(intervalMs_);
}

void RefusalWarnings::flush() {
    for (Window& window : windows_) {
        window.timer.stop();
        close(window, false);
    }
}

void RefusalWarnings::close(Window& window, bool reopen) {
    if (window.suppressed == 0) return;
    post_(QStringLiteral("websocket: %1 more refusals of this kind within %2 s, the last: %3")
              .arg(window.suppressed)
              .arg(window.timer.interval() / 1000.0, 0, 'g', 6)
              .arg(window.last));
    window.suppressed = 0;
    window.last.clear();
    // Refusals still coming in: the next summary follows one interval later.
    if (reopen) window.timer.start(intervalMs_);
}

} // namespace jx::websocket
