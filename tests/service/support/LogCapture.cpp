#include "tests/service/support/LogCapture.h"

#include "platform/log/Logger.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace jx::test {

namespace {

const QString& processLogFile() {
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString name = dir.filePath(QStringLiteral("service-tests.log"));
        log::Logger::instance().addFileWriter({name, true, false, 0});
        return name;
    }();
    return file;
}

} // namespace

std::vector<std::string> ReadLogLines(const QString& file, qint64 offset) {
    std::vector<std::string> lines;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset)) return lines;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype bracket = line.indexOf(QLatin1Char('['));  // after the time stamp
        lines.push_back((bracket < 0 ? line : line.mid(bracket)).toStdString());
    }
    return lines;
}

LogCapture::LogCapture() {
    const QString& file = processLogFile();
    log::Logger::instance().flush();
    start_ = QFileInfo(file).size();
}

std::vector<std::string> LogCapture::lines() const {
    log::Logger::instance().flush();
    return ReadLogLines(processLogFile(), start_);
}

std::string LogLine(const char* level, const QString& text) {
    return "[" + std::string(level) + "] " + text.toStdString();
}

} // namespace jx::test
