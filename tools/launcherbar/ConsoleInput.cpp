#include "tools/launcherbar/ConsoleInput.h"

#include <QPointer>
#include <utility>
#include <cerrno>
#include <unistd.h>

namespace jx::launcherbar {

ConsoleInput::ConsoleInput(QObject* parent)
    : QObject(parent), notifier_(STDIN_FILENO, QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, &ConsoleInput::readSome);
}

void ConsoleInput::readSome() {
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (got <= 0) {
        notifier_.setEnabled(false);
        if (!pending_.isEmpty()) emit line(QString::fromUtf8(std::exchange(pending_, {})));
        emit ended();
        return;
    }
    pending_.append(buffer, got);
    QPointer<ConsoleInput> self(this);
    qsizetype end;
    while (self && (end = pending_.indexOf('\n')) >= 0) {
        QByteArray text = pending_.left(end);
        pending_.remove(0, end + 1);
        if (text.endsWith('\r')) text.chop(1);
        emit line(QString::fromUtf8(text));
    }
}

} // namespace jx::launcherbar
