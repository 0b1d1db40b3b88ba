// The scan dialog with SANE's test backend: files written and read back, the
// stored picture type, the OK button's state and the dialog's layout.
#include "interface/scan/ScanDialog.h"
#include "interface/scan/TFScanImage.h"
#include "platform/ini/IniFile.h"
#include "platform/scan/ScanSource.h"
#include "tests/platform/scan/SaneTestBackend.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace jx::jxinterface {
namespace {

using jx::testing::WaitFor;

const QString kSection = QStringLiteral("设置");
const QString kPictureType = QStringLiteral("图片类型");

template <typename W>
W* child(QWidget& dialog, const char* name) {
    auto* w = dialog.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QString statusPanel(QWidget& dialog, int index) {
    return child<QLabel>(dialog, index == 0 ? "StatusPanel0" : "StatusPanel1")->text();
}

// Presses "扫描" and confirms the device's options as they are.
bool scanOnce(TFScanImage& dialog) {
    if (!WaitFor([&] { return !dialog.source().busy(); })) return false;  // the last scan has ended
    child<QPushButton>(dialog, "Button2")->click();
    if (!WaitFor([&] { return dialog.source().optionsDialog() != nullptr; })) return false;
    dialog.source().optionsDialog()->accept();
    return true;
}

class ScanDialogTest : public ::testing::Test {
protected:
    jx::testing::SaneTestBackend sane_;
    QTemporaryDir program_;  // the host program's folder with nerova.ini

    QString iniPath() const { return program_.filePath(QStringLiteral("nerova.ini")); }
};

TEST_F(ScanDialogTest, LayoutTextsAndTabOrder) {
    TFScanImage dialog(nullptr, program_.path());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("读取设备图像"));
    EXPECT_EQ(dialog.size(), QSize(722, 516));
    EXPECT_EQ(dialog.font().family(), QStringLiteral("宋体"));
    const struct {
        const char* name;
        QRect geometry;
        QString text;
    } buttons[] = {{"Button1", {17, 463, 75, 25}, QStringLiteral("选择设备")},
                   {"Button2", {440, 463, 75, 25}, QStringLiteral("扫描")},
                   {"Button3", {552, 463, 75, 25}, QStringLiteral("确定")},
                   {"Button4", {632, 463, 75, 25}, QStringLiteral("取消")}};
    for (const auto& b : buttons) {
        auto* button = child<QPushButton>(dialog, b.name);
        EXPECT_EQ(button->geometry(), b.geometry) << b.name;
        EXPECT_EQ(button->text(), b.text) << b.name;
    }
    EXPECT_EQ(child<QLabel>(dialog, "Label1")->text(), QStringLiteral("图像像素："));
    EXPECT_EQ(child<QLabel>(dialog, "Label2")->text(), QStringLiteral("存储格式："));
    auto* pixels = child<QComboBox>(dialog, "ComboBox1");
    EXPECT_EQ(pixels->count(), 8);
    EXPECT_EQ(pixels->itemText(7), QStringLiteral("pf32bit"));
    EXPECT_EQ(pixels->currentIndex(), 0);
    EXPECT_EQ(child<QWidget>(dialog, "Image1")->geometry(), QRect(89, 72, 560, 270));
    EXPECT_EQ(child<QWidget>(dialog, "StatusBar1")->geometry(), QRect(0, 497, 722, 19));
    EXPECT_EQ(child<QLabel>(dialog, "StatusPanel0")->width(), 300);
    EXPECT_EQ(child<QLabel>(dialog, "StatusPanel1")->width(), 50);
    EXPECT_EQ(statusPanel(dialog, 0), QStringLiteral("设备名称：frontend-tester"));
    EXPECT_FALSE(child<QPushButton>(dialog, "Button3")->isEnabled());

    // The controls that take the focus by tab, in the order the chain visits them.
    const QStringList tabbing{"ComboBox1", "ComboBox2", "Button2", "Button3", "Button4", "Button1"};
    QStringList chain;
    QWidget* start = child<QWidget>(dialog, "ComboBox1");
    for (QWidget* w = start; chain.size() < tabbing.size(); w = w->nextInFocusChain()) {
        if (tabbing.contains(w->objectName()) && (w->focusPolicy() & Qt::TabFocus)) chain << w->objectName();
        if (w->nextInFocusChain() == start) break;
    }
    EXPECT_EQ(chain, tabbing);
}

struct FileCase {
    int type;            // ComboBox2
    int pixelFormat;     // ComboBox1
    const char* suffix;
    QByteArray format;   // as QImageReader names it
};

class ScanFileTest : public ScanDialogTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ScanFileTest, CaptureIsSavedShownAndConfirmable) {
    const FileCase& c = GetParam();
    TFScanImage dialog(nullptr, program_.path());
    child<QComboBox>(dialog, "ComboBox2")->setCurrentIndex(c.type);
    child<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(c.pixelFormat);
    auto* ok = child<QPushButton>(dialog, "Button3");

    ASSERT_TRUE(scanOnce(dialog));
    EXPECT_FALSE(ok->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return ok->isEnabled(); }));
    EXPECT_EQ(statusPanel(dialog, 1), QStringLiteral("扫描成功！"));

    const QFileInfo file(dialog.FileName());
    EXPECT_EQ(file.absolutePath(), QFileInfo(sane_.tempFolder()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^SCAN\\d{14}\\.") + QLatin1String(c.suffix) + QLatin1Char('$'))
                    .match(file.fileName()).hasMatch()) << file.fileName().toStdString();
    QImageReader reader(file.filePath());
    EXPECT_EQ(reader.format(), c.format);
    const QImage saved = reader.read();
    ASSERT_FALSE(saved.isNull()) << reader.errorString().toStdString();
    // test.conf: 80 x 100 mm at 50 dpi, solid black.
    EXPECT_EQ(saved.size(), QSize(157, 196));
    EXPECT_EQ(qGray(saved.pixel(78, 98)), 0);
    // Small enough to be shown at its own size, centred.
    EXPECT_EQ(child<QWidget>(dialog, "Image1")->geometry(), QRect((702 - 157) / 2 + 10, (401 - 196) / 2 + 10, 157, 196));

    // A new scan disables OK again until its picture arrives.
    ASSERT_TRUE(scanOnce(dialog));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(statusPanel(dialog, 1), QStringLiteral("开始扫描..."));
    ASSERT_TRUE(WaitFor([&] { return ok->isEnabled(); }));
}

INSTANTIATE_TEST_SUITE_P(Types, ScanFileTest, ::testing::Values(
    FileCase{0, 0, "png", "png"},
    FileCase{1, 0, "bmp", "bmp"},
    FileCase{2, 0, "jpg", "jpeg"},
    FileCase{0, 1, "png", "png"},
    FileCase{1, 6, "bmp", "bmp"},
    FileCase{2, 7, "jpg", "jpeg"}));

// The picture's bits per pixel as the BMP header gives them.
int bmpBitsPerPixel(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray header = f.read(30);
    return header.size() < 30 ? -1 : quint8(header[28]) | quint8(header[29]) << 8;
}

TEST_F(ScanDialogTest, PixelFormatReachesTheBitmapFile) {
    TFScanImage dialog(nullptr, program_.path());
    child<QComboBox>(dialog, "ComboBox2")->setCurrentIndex(1);
    const struct { int index; int bits; } cases[] = {{1, 1}, {3, 8}, {6, 24}};
    for (const auto& c : cases) {
        child<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(c.index);
        const QString before = dialog.FileName();
        QFile::remove(before);  // a capture in the same second writes the same name
        ASSERT_TRUE(scanOnce(dialog));
        ASSERT_TRUE(WaitFor([&] { return child<QPushButton>(dialog, "Button3")->isEnabled(); }));
        EXPECT_EQ(bmpBitsPerPixel(dialog.FileName()), c.bits) << c.index;
    }
}

TEST_F(ScanDialogTest, JpegIsBaseline) {
    TFScanImage dialog(nullptr, program_.path());
    child<QComboBox>(dialog, "ComboBox2")->setCurrentIndex(2);
    ASSERT_TRUE(scanOnce(dialog));
    ASSERT_TRUE(WaitFor([&] { return child<QPushButton>(dialog, "Button3")->isEnabled(); }));
    QFile f(dialog.FileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    EXPECT_TRUE(data.contains(QByteArray("\xFF\xC0", 2)));   // baseline frame
    EXPECT_FALSE(data.contains(QByteArray("\xFF\xC2", 2)));  // no progressive frame
}

TEST_F(ScanDialogTest, PictureTypeIsStoredEvenWhenCancelled) {
    {
        TFScanImage dialog(nullptr, program_.path());
        EXPECT_EQ(child<QComboBox>(dialog, "ComboBox2")->currentIndex(), 0);  // no nerova.ini yet
        child<QComboBox>(dialog, "ComboBox2")->setCurrentIndex(2);
        child<QPushButton>(dialog, "Button4")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(dialog.FileName().isEmpty());
    }
    EXPECT_EQ(IniFile(iniPath()).readString(kSection, kPictureType, {}), QStringLiteral("2"));
    TFScanImage next(nullptr, program_.path());
    EXPECT_EQ(child<QComboBox>(next, "ComboBox2")->currentText(), QStringLiteral("JPG"));
}

TEST_F(ScanDialogTest, StoredTypeOutsideTheListSelectsNothingAndSavesNothing) {
    IniFile(iniPath()).writeString(kSection, kPictureType, QStringLiteral("7"));
    TFScanImage dialog(nullptr, program_.path());
    EXPECT_EQ(child<QComboBox>(dialog, "ComboBox2")->currentIndex(), -1);
    bool captured = false;
    QObject::connect(&dialog.source(), &scan::ScanSource::OnCaptrue, [&] { captured = true; });
    ASSERT_TRUE(scanOnce(dialog));
    ASSERT_TRUE(WaitFor([&] { return captured; }));
    QApplication::processEvents();
    EXPECT_FALSE(child<QPushButton>(dialog, "Button3")->isEnabled());
    EXPECT_TRUE(dialog.FileName().isEmpty());
    EXPECT_TRUE(QDir(sane_.tempFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(ScanDialogTest, PictureThatCannotBeSavedLeavesTheDialogAsItWas) {
    TFScanImage dialog(nullptr, program_.path());
    ASSERT_TRUE(scanOnce(dialog));
    auto* ok = child<QPushButton>(dialog, "Button3");
    ASSERT_TRUE(WaitFor([&] { return ok->isEnabled(); }));
    const QString saved = dialog.FileName();
    const QRect shown = child<QWidget>(dialog, "Image1")->geometry();

    // The temporary folder is now a plain file: nothing can be written into it.
    const QString blocked = sane_.tempFolder() + QStringLiteral("/blocked");
    QFile plain(blocked);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    qputenv("TMPDIR", QFile::encodeName(blocked));
    ASSERT_TRUE(scanOnce(dialog));
    ASSERT_TRUE(WaitFor([&] { return !statusPanel(dialog, 1).contains(QRegularExpression(QStringLiteral("^开始扫描...$|%$"))); }));
    EXPECT_EQ(statusPanel(dialog, 1), QStringLiteral("保存失败"));
    EXPECT_TRUE(child<QLabel>(dialog, "StatusPanel1")->toolTip().contains(QStringLiteral("blocked")));
    EXPECT_EQ(dialog.FileName(), saved);
    EXPECT_EQ(child<QWidget>(dialog, "Image1")->geometry(), shown);
    EXPECT_FALSE(ok->isEnabled());  // pressing "扫描" disabled it; no capture since
}

TEST_F(ScanDialogTest, DialogStaysResponsiveAndShowsProgressWhileScanning) {
    TFScanImage dialog(nullptr, program_.path());
    dialog.show();
    dialog.source().setExtraOptions({{"read-limit", true}, {"read-limit-size", 8192},
                                     {"read-delay", true}, {"read-delay-duration", 5000}});
    QStringList panelTexts;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        const QString text = statusPanel(dialog, 1);
        if (panelTexts.isEmpty() || panelTexts.back() != text) panelTexts << text;
    });
    timer.start(2);
    auto* ok = child<QPushButton>(dialog, "Button3");
    child<QPushButton>(dialog, "Button2")->click();
    ASSERT_TRUE(WaitFor([&] { return dialog.source().optionsDialog() != nullptr; }));
    auto* resolution = dialog.source().optionsDialog()->findChild<QDoubleSpinBox*>(QStringLiteral("resolution"));
    ASSERT_NE(resolution, nullptr);
    resolution->setValue(300);
    dialog.source().optionsDialog()->accept();
    const int ticksAtStart = ticks;
    ASSERT_TRUE(WaitFor([&] { return ok->isEnabled(); }));
    EXPECT_GT(ticks, ticksAtStart);
    // Percentages appear between the start and the success texts.
    const QStringList percents = panelTexts.filter(QRegularExpression(QStringLiteral("^\\d+%$")));
    EXPECT_FALSE(percents.isEmpty()) << panelTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(statusPanel(dialog, 1), QStringLiteral("扫描成功！"));
    // 80 x 100 mm at 300 dpi, shrunk into the frame by its height.
    EXPECT_EQ(QImageReader(dialog.FileName()).size(), QSize(944, 1181));
    EXPECT_EQ(child<QWidget>(dialog, "Image1")->geometry(), QRect(201, 10, 320, 401));
}

TEST_F(ScanDialogTest, ModalDialogGivesThePathOnOkAndNothingOnCancel) {
    // Waits for the modal dialog, then scans and confirms or cancels it.
    auto drive = [](bool confirm) {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, confirm] {
            auto* dialog = qobject_cast<TFScanImage*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            poll->deleteLater();
            poll->stop();
            if (confirm && scanOnce(*dialog) &&
                WaitFor([&] { return child<QPushButton>(*dialog, "Button3")->isEnabled(); }))
                child<QPushButton>(*dialog, "Button3")->click();
            else
                child<QPushButton>(*dialog, "Button4")->click();
        });
        poll->start(10);
    };
    drive(false);
    EXPECT_EQ(RunScanDialog(), std::nullopt);
    drive(true);
    const std::optional<QString> path = RunScanDialog();
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(QFileInfo::exists(*path));
    EXPECT_TRUE(path->startsWith(sane_.tempFolder()));
}

} // namespace
} // namespace jx::jxinterface
