// The program's window helpers: a modal run that ends with its window, and
// the message loop that ends when the main window has closed (and only then).
#include "service/program/ModalWindow.h"
#include "tests/support/RecordingPresenter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace jx::test {
namespace {

// A window whose close can be refused, as the service's windows ask first.
class AskingWindow : public QWidget {
public:
    bool allowClose = true;

protected:
    void closeEvent(QCloseEvent* event) override { allowClose ? event->accept() : event->ignore(); }
};

// Runs the application's message loop until it is left or `timeoutMs`
// passes; true when something else left it.
bool loopEndsWithin(int timeoutMs, const std::function<void()>& inside) {
    bool timedOut = false;
    QTimer::singleShot(0, inside);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(0);
    });
    guard.start(timeoutMs);
    QCoreApplication::exec();
    return !timedOut;
}

TEST(RunModal, ReturnsWhenTheWindowIsClosedOrDestroyed) {
    AskingWindow window;
    QTimer::singleShot(50, &window, [&] {
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
        window.allowClose = false;
        window.close();  // refused: the modal run goes on
        QTimer::singleShot(50, &window, [&] {
            EXPECT_TRUE(window.isVisible());
            window.allowClose = true;
            window.close();
        });
    });
    service::RunModal(window);
    EXPECT_FALSE(window.isVisible());

    auto doomed = std::make_unique<QWidget>();
    QTimer::singleShot(50, [&] { doomed.reset(); });
    service::RunModal(*doomed);
    EXPECT_EQ(doomed, nullptr);
}

TEST(QuitWhenClosed, AnAcceptedCloseEndsTheMessageLoop) {
    AskingWindow window;
    service::QuitWhenClosed(window);
    window.show();
    window.allowClose = false;
    EXPECT_FALSE(loopEndsWithin(300, [&] { window.close(); }));
    window.allowClose = true;
    EXPECT_TRUE(loopEndsWithin(3000, [&] { window.close(); }));
}

// A box closed while the main window is hidden leaves the service running.
TEST(QuitWhenClosed, OtherWindowsClosingDoNotEndIt) {
    AskingWindow window;
    service::QuitWhenClosed(window);
    window.show();
    QWidget other;
    other.show();
    EXPECT_FALSE(loopEndsWithin(300, [&] { other.close(); }));
}

} // namespace
} // namespace jx::test
