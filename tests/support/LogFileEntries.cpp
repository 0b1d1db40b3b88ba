#include "tests/support/LogFileEntries.h"

#include <QFile>
#include <QRegularExpression>

namespace jx::test {

void PrintTo(const LogEntry& entry, std::ostream* os) {
    *os << "[" << entry.level.toStdString() << "] " << entry.text.toStdString();
}

std::vector<LogEntry> ReadLogEntries(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString content = QString::fromUtf8(file.readAll());
    static const QRegularExpression start(
        QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(\w+)\] )"), QRegularExpression::MultilineOption);
    std::vector<LogEntry> entries;
    auto match = start.match(content);
    while (match.hasMatch()) {
        const auto next = start.match(content, match.capturedEnd());
        const qsizetype end = next.hasMatch() ? next.capturedStart() : content.size();
        QString text = content.mid(match.capturedEnd(), end - match.capturedEnd());
        if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
        entries.push_back({match.captured(1), text});
        match = next;
    }
    return entries;
}

} // namespace jx::test
