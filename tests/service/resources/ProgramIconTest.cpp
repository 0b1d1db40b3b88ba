// The program's icon as the windows use it, and the shared look of boxes.
#include "service/resources/DesktopLook.h"
#include "service/resources/ProgramIcon.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace jx::service;

namespace {

// Pixels that are drawn (not transparent).
int drawnPixels(const QImage& image) {
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) drawn += qAlpha(image.pixel(x, y)) > 0;
    return drawn;
}

TEST(ProgramIcon, IsDrawnAtEverySizeDesktopsAskFor) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 24, 32, 48, 256}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // Most of the square is the tile; its rounded corners stay clear.
        EXPECT_GT(drawnPixels(image), size * size * 3 / 4);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
}

TEST(ProgramIcon, BecomesTheApplicationsIconWhenThereIsNone) {
    QApplication::setWindowIcon(QIcon());
    ASSERT_TRUE(QApplication::windowIcon().isNull());
    const QIcon icon = ApplicationIcon();
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // A window without an icon of its own shows the application's.
    QWidget window;
    EXPECT_EQ(window.windowIcon().pixmap(32).toImage(), ProgramIcon().pixmap(32).toImage());
}

TEST(DesktopLook, SetsTheIconAndDrawsBoxesAndMenusInTheMappedYaHei) {
    QApplication::setWindowIcon(QIcon());
    PrepareDesktopLook();
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    QMessageBox box;
    box.ensurePolished();  // as every box is before it shows
    EXPECT_EQ(QFontInfo(box.font()).family(), QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(box.font().pointSize(), 9);
    // Other widgets keep their own fonts.
    QWidget plain;
    EXPECT_NE(plain.font().family(), QStringLiteral("微软雅黑"));
}

} // namespace
