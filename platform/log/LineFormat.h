#pragma once
// How a line looks in the log files: "YYYY-MM-DD hh:mm:ss.zzz [Level] text"
// and a line feed, in local time and UTF-8. Lines are appended to one byte
// buffer; the date and time of the stamp are made once per second, not per
// line.
#include "platform/log/Level.h"

#include <QStringView>
#include <chrono>
#include <string>

namespace jx::log {

class LineFormat {
public:
    using Time = std::chrono::system_clock::time_point;

    void append(std::string& out, Time time, Level level, QStringView text);
    // The local date of `time` as one number (different days, different
    // numbers): a file written per day changes with it.
    int dayOf(Time time);

private:
    // Makes the stamp's second current for `seconds` since the epoch.
    void useSecond(long long seconds);

    long long second_ = -1;
    int day_ = 0;
    char stamp_[64] = {};  // "YYYY-MM-DD hh:mm:ss." of second_
    std::size_t stampLength_ = 0;
};

} // namespace jx::log
