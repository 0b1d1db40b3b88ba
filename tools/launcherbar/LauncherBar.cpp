#include "tools/launcherbar/LauncherBar.h"

#include "platform/core/Exception.h"

#include <QTimer>
#include <thread>
#include <unistd.h>

namespace jx::launcherbar {

namespace {

const QString kPosition = QStringLiteral("位置");

} // namespace

LauncherBar::LauncherBar(BarSettings settings, QRect rect, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), rect_(rect) {
    if (settings_.timeout) registry_.setReplyTimeout(*settings_.timeout);
    window_ = registry_.registerWindow(settings_.className, settings_.title);
    window_->setHandler([this](const copydata::CopyDataMessage& message) { return handle(message); });
}

LauncherBar::~LauncherBar() {
    if (program_ && program_->state() != QProcess::NotRunning) {
        program_->disconnect(this);
        program_->terminate();
        if (!program_->waitForFinished(3000)) program_->kill();
        program_->waitForFinished(3000);
    }
}

void LauncherBar::print(const QString& line) const {
    // One write per line: lines of a program started with our output stay whole.
    const QByteArray bytes = (settings_.tag + QStringLiteral(": ") + line + QLatin1Char('\n')).toUtf8();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done, bytes.size() - done);
        if (n <= 0) return;
        done += n;
    }
}

void LauncherBar::start() {
    if (!settings_.arguments.isEmpty()) print(QStringLiteral("args ") + settings_.arguments.join(QLatin1Char('|')));
    print(QStringLiteral("ready"));
    if (!settings_.program.isEmpty()) startProgram();
    // From the event loop, so that the program's first messages are served.
    QTimer::singleShot(0, this, [this] {
        for (const QString& text : settings_.sends) send(text);
    });
}

void LauncherBar::startProgram() {
    QStringList arguments{QString::number(rect_.x()), QString::number(rect_.y()), QString::number(rect_.width()),
                          QString::number(rect_.height())};
    if (!settings_.url.isEmpty()) arguments << settings_.url;
    arguments << settings_.programArguments;
    program_ = std::make_unique<QProcess>();
    program_->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(program_.get(), &QProcess::finished, this,
            [this](int code) { print(QStringLiteral("finished %1").arg(code)); });
    program_->start(settings_.program, arguments);
    if (!program_->waitForStarted(10000)) {
        print(QStringLiteral("start-failed ") + program_->errorString());
        return;
    }
    print(QStringLiteral("started %1").arg(program_->processId()));
}

bool LauncherBar::targetExists() const {
    return !registry_.FindWindow(settings_.targetClass, settings_.targetTitle).isNull();
}

bool LauncherBar::send(const QString& text) {
    const copydata::WindowHandle target = registry_.FindWindow(settings_.targetClass, settings_.targetTitle);
    if (target.isNull()) {
        print(QStringLiteral("not-found ") + text);
        return false;
    }
    print(QStringLiteral("sending ") + text);
    try {
        const qint64 result = registry_.SendCopyData(target, 0, text);
        print(QStringLiteral("sent %1 %2").arg(result).arg(text));
        return true;
    } catch (const Exception& e) {
        print(QStringLiteral("send-failed ") + e.message());
        return false;
    }
}

qint64 LauncherBar::handle(const copydata::CopyDataMessage& message) {
    print(QStringLiteral("received %1 %2 %3").arg(message.dwData).arg(message.cbData).arg(message.text));
    if (settings_.hang.count() > 0) std::this_thread::sleep_for(settings_.hang);
    emit received(message.text);
    // Answered within the asker's send, as the service expects.
    if (message.text == kPosition && settings_.answerPosition) send(rectText(rect_));
    return settings_.result;
}

} // namespace jx::launcherbar
