// A line as the files hold it: local stamp to the millisecond, level, text
// in UTF-8 as Qt's encoder writes it (a lone surrogate as U+FFFD), line feed.
#include "platform/log/LineFormat.h"

#include <QDateTime>
#include <QStringEncoder>
#include <gtest/gtest.h>

using jx::log::Level;
using jx::log::LineFormat;

namespace {

struct TextRow {
    const char* name;
    QString text;
};

class LineFormatText : public ::testing::TestWithParam<TextRow> {};

TEST_P(LineFormatText, IsWrittenAsQtsEncoderWritesUtf8) {
    const QString& text = GetParam().text;
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    LineFormat format;
    std::string out = "earlier line\n";
    const auto time = std::chrono::system_clock::now();
    format.append(out, time, Level::Warning, text);
    const QByteArray expected = "earlier line\n" +
                                QDateTime::fromMSecsSinceEpoch(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                   time.time_since_epoch())
                                                                   .count())
                                    .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                                    .toLatin1() +
                                " [Warning] " + QByteArray(utf8.encode(text)) + "\n";
    EXPECT_EQ(QByteArray::fromStdString(out), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineFormatText,
    ::testing::Values(TextRow{"Ascii", QStringLiteral("burst 20000")},
                      TextRow{"Empty", QString()},
                      TextRow{"FullWidthColon", QStringLiteral("OnMessage：{\"message\":\"连接成功\",\"action\":\"0\"}")},
                      TextRow{"TwoByteLetters", QStringLiteral("Größe ±5 ©")},
                      TextRow{"SurrogatePair", QStringLiteral("票据 \U0001F5A8 打印")},
                      TextRow{"LoneHighSurrogateAtEnd", QStringLiteral("abc") + QChar(0xD83D)},
                      TextRow{"LoneLowSurrogate", QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b")},
                      TextRow{"HighSurrogateBeforeALetter", QStringLiteral("x") + QChar(0xD83D) + QStringLiteral("y")}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines of one second share the stamp's date and time; the milliseconds are
// each line's own, and the day number changes with the local date.
TEST(LineFormat, MillisecondsAndDaysFollowEachLine) {
    LineFormat format;
    const QDateTime noon(QDate(2026, 12, 17), QTime(12, 0, 5, 7));
    const auto at = [](const QDateTime& t) {
        return std::chrono::system_clock::time_point(std::chrono::milliseconds(t.toMSecsSinceEpoch()));
    };
    std::string out;
    format.append(out, at(noon), Level::Hint, QStringLiteral("a"));
    format.append(out, at(noon.addMSecs(993)), Level::Error, QStringLiteral("b"));
    format.append(out, at(noon.addMSecs(994)), Level::Debug, QStringLiteral("c"));
    EXPECT_EQ(out, "2026-12-17 12:00:05.007 [Hint] a\n"
                   "2026-12-17 12:00:06.000 [Error] b\n"
                   "2026-12-17 12:00:06.001 [Debug] c\n");
    const int today = format.dayOf(at(noon));
    EXPECT_EQ(format.dayOf(at(QDateTime(QDate(2026, 12, 17), QTime(23, 59, 59, 999)))), today);
    EXPECT_NE(format.dayOf(at(QDateTime(QDate(2026, 12, 18), QTime(0, 0)))), today);
}

} // namespace
