// The scanning device component against SANE's test backend.
#include "platform/scan/DeviceSelectDialog.h"
#include "platform/scan/ScanOptionsDialog.h"
#include "platform/scan/ScanSource.h"
#include "tests/platform/scan/SaneTestBackend.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QDoubleSpinBox>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace jx::scan {
namespace {

using jx::testing::WaitFor;

// The test backend's pictures: its configured area at the chosen resolution.
int pixelsFor(double mm, double dpi) { return int(mm / 25.4 * dpi); }

struct Captures {
    std::vector<QImage> images;
    std::vector<bool> onOwnerThread;
    std::vector<int> progress;

    void watch(ScanSource& source) {
        QObject::connect(&source, &ScanSource::OnCaptrue, &source, [this](const QImage& image) {
            images.push_back(image);
            onOwnerThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
        });
        QObject::connect(&source, &ScanSource::progress, &source, [this](int p) { progress.push_back(p); });
    }
};

class ScanSourceTest : public ::testing::Test {
protected:
    jx::testing::SaneTestBackend sane_;
    QWidget owner_;
    ScanSource source_{&owner_};
    Captures captures_;

    void SetUp() override { captures_.watch(source_); }
    bool waitForCapture() { return WaitFor([&] { return !captures_.images.empty(); }); }
};

TEST_F(ScanSourceTest, DeviceInfoNamesTheFirstDeviceUntilOneIsChosen) {
    EXPECT_EQ(source_.CurrentDSInfo(), QStringLiteral("设备名称：frontend-tester"));
    source_.setCurrentDevice(QStringLiteral("test:1"));
    EXPECT_EQ(source_.CurrentDSInfo(), QStringLiteral("设备名称：frontend-tester"));
    source_.setCurrentDevice(QStringLiteral("test:7"));
    EXPECT_EQ(source_.CurrentDSInfo(), QStringLiteral("设备名称："));
}

// Answers the device selection dialog once it is shown: picks a row, or cancels.
void answerDeviceDialog(int row) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, row] {
        auto* dialog = qobject_cast<DeviceSelectDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll->stop();
        poll->deleteLater();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("选择设备"));
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("devices"));
        EXPECT_EQ(list->count(), 2);  // test:0 and test:1
        if (row < 0) return dialog->reject();
        list->setCurrentRow(row);
        dialog->accept();
    });
    poll->start(10);
}

TEST_F(ScanSourceTest, SelectionDialogChoosesTheDevice) {
    answerDeviceDialog(1);
    EXPECT_TRUE(source_.SelectSource());
    EXPECT_EQ(source_.currentDevice(), QStringLiteral("test:1"));
    answerDeviceDialog(-1);
    EXPECT_FALSE(source_.SelectSource());
    EXPECT_EQ(source_.currentDevice(), QStringLiteral("test:1"));
    source_.Acquire(false);
    ASSERT_TRUE(waitForCapture());
    EXPECT_FALSE(captures_.images.front().isNull());
}

TEST_F(ScanSourceTest, ScanWithoutUserInterfaceDeliversThePictureOnTheOwnersThread) {
    source_.Acquire(false);
    EXPECT_TRUE(source_.busy());
    ASSERT_TRUE(waitForCapture());
    ASSERT_EQ(captures_.images.size(), 1u);
    const QImage& image = captures_.images.front();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(captures_.onOwnerThread.front());
    EXPECT_TRUE(WaitFor([&] { return !source_.busy(); }));
    EXPECT_EQ(captures_.images.size(), 1u);  // a flatbed gives one page
    EXPECT_EQ(source_.currentDevice(), QStringLiteral("test:0"));
    // test.conf: Gray, 8 bits, 50 dpi, 80 x 100 mm, solid black.
    EXPECT_EQ(image.format(), QImage::Format_Grayscale8);
    EXPECT_NEAR(image.width(), pixelsFor(80, 50), 1);
    EXPECT_NEAR(image.height(), pixelsFor(100, 50), 1);
    EXPECT_EQ(qGray(image.pixel(image.width() / 2, image.height() / 2)), 0);
    ASSERT_FALSE(captures_.progress.empty());
    EXPECT_EQ(captures_.progress.back(), 100);
}

TEST_F(ScanSourceTest, OptionsDialogChoicesReachTheScan) {
    source_.Acquire(true);
    ASSERT_TRUE(WaitFor([&] { return source_.optionsDialog() != nullptr; }));
    ScanOptionsDialog* dialog = source_.optionsDialog();
    auto* mode = dialog->findChild<QComboBox*>(QStringLiteral("mode"));
    auto* resolution = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("resolution"));
    auto* right = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("right"));
    ASSERT_TRUE(mode && resolution && right);
    EXPECT_EQ(mode->currentText(), QStringLiteral("Gray"));
    EXPECT_DOUBLE_EQ(resolution->value(), 50);
    EXPECT_TRUE(captures_.images.empty());  // nothing scans before the dialog is confirmed
    mode->setCurrentText(QStringLiteral("Color"));
    resolution->setValue(100);
    right->setValue(40);
    dialog->accept();

    ASSERT_TRUE(waitForCapture());
    const QImage& image = captures_.images.front();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_NEAR(image.width(), pixelsFor(40, 100), 1);
    EXPECT_NEAR(image.height(), pixelsFor(100, 100), 1);
}

TEST_F(ScanSourceTest, CancelledOptionsDialogScansNothing) {
    source_.Acquire(true);
    ASSERT_TRUE(WaitFor([&] { return source_.optionsDialog() != nullptr; }));
    source_.optionsDialog()->reject();
    ASSERT_TRUE(WaitFor([&] { return source_.optionsDialog() == nullptr; }));
    EXPECT_FALSE(source_.busy());
    EXPECT_TRUE(captures_.images.empty());
}

TEST_F(ScanSourceTest, DocumentFeederGivesEverySheet) {
    source_.setExtraOptions({{"source", QStringLiteral("Automatic Document Feeder")}});
    source_.Acquire(false);
    ASSERT_TRUE(WaitFor([&] { return !captures_.images.empty() && !source_.busy(); }));
    // The test backend's feeder holds ten sheets; an empty feeder ends the scan without a failure.
    EXPECT_EQ(captures_.images.size(), 10u);
    for (const QImage& image : captures_.images) EXPECT_FALSE(image.isNull());
}

TEST_F(ScanSourceTest, FailedScanReachesTheHandlerWithoutPicture) {
    source_.setCurrentDevice(QStringLiteral("test:7"));  // no such device
    source_.Acquire(false);
    ASSERT_TRUE(waitForCapture());
    EXPECT_TRUE(captures_.images.front().isNull());
    EXPECT_TRUE(captures_.onOwnerThread.front());
}

TEST_F(ScanSourceTest, OwnersEventsGoOnWhileTheDeviceIsSlow) {
    // Many small reads of a device that pauses 20 ms before each of its 64 KB
    // chunks: the scan takes at least a third of a second, however busy the machine.
    source_.setExtraOptions({{"resolution", 300}, {"read-limit", true}, {"read-limit-size", 8192},
                             {"read-delay", true}, {"read-delay-duration", 20000}});
    int ticks = 0;
    int ticksAtFirstProgress = -1;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (ticksAtFirstProgress < 0 && !captures_.progress.empty()) ticksAtFirstProgress = ticks;
    });
    timer.start(5);
    source_.Acquire(false);
    ASSERT_TRUE(waitForCapture());
    ASSERT_FALSE(captures_.images.front().isNull());
    EXPECT_GT(ticksAtFirstProgress, 0);
    EXPECT_GT(ticks, ticksAtFirstProgress);  // the timer kept running while the device read
    EXPECT_GT(captures_.progress.size(), 3u);  // progress arrives piece by piece
    EXPECT_TRUE(std::is_sorted(captures_.progress.begin(), captures_.progress.end()));
}

TEST_F(ScanSourceTest, DestroyingTheSourceStopsARunningScan) {
    auto slow = std::make_unique<ScanSource>(&owner_);
    slow->setExtraOptions({{"resolution", 600}, {"read-limit", true}, {"read-limit-size", 1024},
                           {"read-delay", true}, {"read-delay-duration", 20000}});
    slow->Acquire(false);
    ASSERT_TRUE(slow->busy());
    QDeadlineTimer limit(20000);
    slow.reset();  // cancels between reads rather than reading the whole picture
    EXPECT_FALSE(limit.hasExpired());
}

} // namespace
} // namespace jx::scan
