#include "tests/service/browser/BarProcess.h"

#include "tests/service/browser/EventWait.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace jx::test {

BarProcess::BarProcess(const QString& windowFolder, const QStringList& options, const QStringList& extra) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), windowFolder);
    for (const QString& entry : extra) environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setReadChannel(QProcess::StandardOutput);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { take(); });
    process_.start(QStringLiteral(JX_LAUNCHER_BAR), options);
}

BarProcess::~BarProcess() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void BarProcess::take() {
    pending_ += process_.readAllStandardOutput();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        lines_ << QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
    }
}

bool BarProcess::ready() { return waitForLine(QStringLiteral("bar: ready")); }

bool BarProcess::waitForLine(const QString& line, int timeoutMs) {
    return WaitUntil([&] { return lines_.contains(line); }, timeoutMs);
}

QStringList BarProcess::send(const QString& text) {
    const qsizetype from = lines_.size();
    process_.write((text + QLatin1Char('\n')).toUtf8());
    const QString done = QStringLiteral("bar: sent ");
    const QString failed = QStringLiteral("bar: send-failed");
    const QString missing = QStringLiteral("bar: not-found ") + text;
    const auto finished = [&] {
        for (qsizetype i = from; i < lines_.size(); ++i)
            if ((lines_[i].startsWith(done) && lines_[i].endsWith(QLatin1Char(' ') + text)) ||
                lines_[i].startsWith(failed) || lines_[i] == missing)
                return true;
        return false;
    };
    EXPECT_TRUE(WaitUntil(finished, 20000)) << "no end of sending " << text.toStdString();
    return lines_.mid(from);
}

void BarProcess::quit() {
    process_.closeWriteChannel();
    EXPECT_TRUE(WaitUntil([&] { return process_.state() == QProcess::NotRunning; }, 10000));
}

} // namespace jx::test
