// Scans through SANE's test backend stopped at every point of a frame: right
// after the scan started, half-way, at its end. The backend stops its reader
// thread each time; none of these may leave the session waiting for ever.
#include "platform/scan/SaneSession.h"
#include "tests/platform/scan/SaneTestBackend.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace jx::scan {
namespace {

struct Outcome {
    int pictures = 0;
    int cancelled = 0;
    int failed = 0;
};

// Runs the scans on a thread of their own; false when they did not end in time.
bool runScans(const std::function<void(Outcome&)>& scans, Outcome& outcome) {
    std::packaged_task<void()> task([&] { scans(outcome); });
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    if (done.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
        worker.detach();  // stuck inside the backend: the test fails instead of hanging
        return false;
    }
    worker.join();
    return true;
}

class SaneSessionTest : public ::testing::Test {
protected:
    jx::testing::SaneTestBackend sane_;

    // One scan of test:0 at 75 dpi; the scan is cancelled once progress
    // reaches `cancelAt` (0: before the first read; above 100: never).
    static void scanOnce(Outcome& outcome, int cancelAt) {
        std::atomic_bool cancel{cancelAt <= 0};
        ScanSettings settings;
        settings.resolution = 75;
        try {
            outcome.pictures += SaneSession().scan(
                QStringLiteral("test:0"), settings, [](QImage image) { EXPECT_FALSE(image.isNull()); },
                [&](int percent) {
                    if (percent >= cancelAt) cancel = true;
                },
                cancel);
        } catch (const std::exception& e) {
            if (QString::fromUtf8(e.what()).contains(QLatin1String("cancelled"))) ++outcome.cancelled;
            else ++outcome.failed;
        }
    }
};

TEST_F(SaneSessionTest, ScansCancelledRightAfterTheStartEnd) {
    Outcome outcome;
    ASSERT_TRUE(runScans([](Outcome& o) {
        for (int i = 0; i < 60; ++i) scanOnce(o, 0);
    }, outcome));
    EXPECT_EQ(outcome.cancelled, 60);
    EXPECT_EQ(outcome.pictures, 0);
    EXPECT_EQ(outcome.failed, 0);
}

TEST_F(SaneSessionTest, ScansCancelledPartWayAndScansReadToTheEndFinish) {
    Outcome outcome;
    ASSERT_TRUE(runScans([](Outcome& o) {
        for (int percent = 1; percent < 100; percent += 7) scanOnce(o, percent);
        for (int i = 0; i < 30; ++i) scanOnce(o, 101);
    }, outcome));
    EXPECT_EQ(outcome.cancelled, 15);
    EXPECT_EQ(outcome.pictures, 30);
    EXPECT_EQ(outcome.failed, 0);
}

} // namespace
} // namespace jx::scan
