#include "service/setup/ForegroundWindow.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

using jx::service::ForceForegroundWindow;

TEST(ForceForegroundWindow, HiddenOrMinimisedWindowComesToTheFront) {
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &other);

    QWidget window;
    EXPECT_TRUE(ForceForegroundWindow(&window));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_FALSE(window.testAttribute(Qt::WA_ShowWithoutActivating));  // left as it was

    // Again while it is already in front; and back to the other one.
    EXPECT_TRUE(ForceForegroundWindow(&window));
    EXPECT_TRUE(ForceForegroundWindow(&other));
    EXPECT_EQ(QApplication::activeWindow(), &other);
    EXPECT_FALSE(ForceForegroundWindow(nullptr));

    // A minimised window comes back in its last size.
    window.resize(320, 200);
    window.showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(window.isMinimized());
    EXPECT_TRUE(ForceForegroundWindow(&window));
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(window.size(), QSize(320, 200));
}
