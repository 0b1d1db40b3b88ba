#include "LogFileLines.h"

#include <QFile>
#include <QRegularExpression>

namespace jx::log::test {

QStringList logTexts(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[\w+\] (.*)$)"));
    QStringList texts;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto match = stamp.match(line);
        texts.push_back(match.hasMatch() ? match.captured(1) : line);
    }
    return texts;
}

std::vector<int> linesPerThread(const QStringList& texts, int threads, bool& inOrder) {
    static const QRegularExpression shape(QStringLiteral(R"(^t(\d+) (\d+)\b)"));
    std::vector<int> counts(static_cast<std::size_t>(threads), 0);
    inOrder = true;
    for (const QString& text : texts) {
        const auto match = shape.match(text);
        if (!match.hasMatch()) continue;
        const int thread = match.captured(1).toInt();
        if (thread < 0 || thread >= threads) {
            inOrder = false;
            continue;
        }
        int& count = counts[static_cast<std::size_t>(thread)];
        if (match.captured(2).toInt() != count) inOrder = false;
        ++count;
    }
    return counts;
}

} // namespace jx::log::test
