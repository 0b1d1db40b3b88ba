#include "CopyDataTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

namespace jx::test {

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

BarProcess::BarProcess(const QString& runtimeFolder, const QStringList& arguments)
    : process_(std::make_unique<QProcess>()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtimeFolder);  // one logon session
    process_->setProcessEnvironment(env);
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->setReadChannel(QProcess::StandardOutput);
    QObject::connect(process_.get(), &QProcess::readyReadStandardOutput, [this] { collect(); });
    process_->start(JX_LAUNCHERBAR, arguments);
    EXPECT_TRUE(process_->waitForStarted(20000)) << process_->errorString().toStdString();
}

BarProcess::~BarProcess() {
    if (process_->state() != QProcess::NotRunning) {
        process_->write(":quit\n");
        process_->closeWriteChannel();
        if (!process_->waitForFinished(5000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
}

void BarProcess::command(const QString& line) {
    process_->write((line + QLatin1Char('\n')).toUtf8());
    process_->waitForBytesWritten(5000);
}

void BarProcess::collect() {
    pending_ += process_->readAllStandardOutput();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        lines_ << QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
    }
}

bool BarProcess::hasLine(const QString& text) const { return indexOf(text) >= 0; }

int BarProcess::indexOf(const QString& text) const {
    for (int i = 0; i < lines_.size(); ++i) {
        if (lines_[i].contains(text)) return i;
    }
    return -1;
}

bool BarProcess::waitForLine(const QString& text, bool serve, int timeoutMs) {
    if (serve) return spinUntil([&] { return hasLine(text); }, timeoutMs);
    QDeadlineTimer deadline(timeoutMs);
    while (!hasLine(text)) {
        if (deadline.hasExpired() || process_->state() == QProcess::NotRunning) return false;
        if (process_->waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) collect();
    }
    return true;
}

bool BarProcess::terminate() {
    process_->terminate();
    return process_->waitForFinished(20000) && process_->exitStatus() == QProcess::NormalExit;
}

void BarProcess::killHard() {
    process_->kill();
    process_->waitForFinished(5000);
}

} // namespace jx::test
