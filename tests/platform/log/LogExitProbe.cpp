// Posts lines from several threads to a plain log file and returns from main
// without flushing: the logger must still write every line as the process ends.
// Usage: log_exit_probe FILE THREADS LINES_PER_THREAD
#include "platform/log/Logger.h"

#include <QString>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    auto& logger = jx::log::Logger::instance();
    logger.addFileWriter({QString::fromLocal8Bit(argv[1]), false, false, 0});
    const int threads = std::atoi(argv[2]);
    const int lines = std::atoi(argv[3]);
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t)
        posters.emplace_back([t, lines] {
            for (int i = 0; i < lines; ++i)
                jx::log::PostLog(jx::log::Level::Message, QStringLiteral("t%1 %2 结束前").arg(t).arg(i));
        });
    for (auto& poster : posters) poster.join();
    return 0;
}
