#include "interface/scan/TFScanImage.h"

#include "interface/scan/ScanFile.h"
#include "interface/scan/ScanPlacement.h"
#include "platform/core/Exception.h"
#include "platform/scan/ScanSource.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace jx::jxinterface {
namespace {

const QString kSection = QStringLiteral("设置");
const QString kPictureType = QStringLiteral("图片类型");

template <typename W>
W* place(W* widget, const char* name, QRect geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

QFrame* panel(QWidget* parent, const char* name, QRect geometry) {
    auto* frame = place(new QFrame(parent), name, geometry);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left) {
    auto* b = place(new QPushButton(text, parent), name, QRect(left, 463, 75, 25));
    b->setAutoDefault(false);
    return b;
}

QString iniPath(const QString& folder) {
    const QString base = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    return QDir(base).filePath(QStringLiteral("nerova.ini"));
}

} // namespace

TFScanImage::TFScanImage(QWidget* parent, const QString& iniFolder)
    : QDialog(parent), FIniFile(iniPath(iniFolder)) {
    setObjectName(QStringLiteral("FScanImage"));
    setWindowTitle(QStringLiteral("读取设备图像"));
    setFixedSize(722, 516);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    Panel2 = panel(this, "Panel2", QRect(0, 0, 722, 41));
    Label1 = place(new QLabel(QStringLiteral("图像像素："), Panel2), "Label1", QRect(20, 16, 60, 12));
    ComboBox1 = place(new QComboBox(Panel2), "ComboBox1", QRect(80, 13, 107, 20));
    ComboBox1->addItems({"pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit", "pf24bit", "pf32bit"});
    ComboBox1->setCurrentIndex(0);
    Label2 = place(new QLabel(QStringLiteral("存储格式："), Panel2), "Label2", QRect(210, 16, 60, 12));
    ComboBox2 = place(new QComboBox(Panel2), "ComboBox2", QRect(272, 13, 107, 20));
    ComboBox2->addItems({"PNG", "BMP", "JPG"});

    Panel1 = panel(this, "Panel1", QRect(0, 41, 722, 421));
    Shape1 = place(new QFrame(Panel1), "Shape1", QRect(10, 10, 702, 401));
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 1px dotted gray; background: transparent; }"));
    Image1 = place(new QLabel(Panel1), "Image1", QRect(89, 72, 560, 270));
    Image1->setScaledContents(false);

    Button1 = button(this, "Button1", QStringLiteral("选择设备"), 17);
    Button2 = button(this, "Button2", QStringLiteral("扫描"), 440);
    Button3 = button(this, "Button3", QStringLiteral("确定"), 552);
    Button4 = button(this, "Button4", QStringLiteral("取消"), 632);
    Button3->setEnabled(false);

    StatusBar1 = place(new QStatusBar(this), "StatusBar1", QRect(0, 497, 722, 19));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setFixedWidth(300);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setFixedWidth(50);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusBar1->addWidget(StatusPanel0);
    StatusBar1->addWidget(StatusPanel1);

    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, Button1);

    connect(Button1, &QPushButton::clicked, this, &TFScanImage::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFScanImage::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);

    OopsTwain1 = new scan::ScanSource(Panel1);
    connect(OopsTwain1, &scan::ScanSource::OnCaptrue, this, &TFScanImage::OopsTwain1Capture);
    connect(OopsTwain1, &scan::ScanSource::progress, this, &TFScanImage::showProgress);
    StatusPanel0->setText(OopsTwain1->CurrentDSInfo());

    // A type outside 0..2 leaves no selection until the user picks one.
    bool ok = false;
    const int type = FIniFile.readString(kSection, kPictureType, QStringLiteral("0")).toInt(&ok);
    ComboBox2->setCurrentIndex(ok && type >= 0 && type <= 2 ? type : -1);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TFScanImage::ComboBox2Change);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFScanImage::~TFScanImage() = default;

void TFScanImage::Button1Click() {
    OopsTwain1->SelectSource();
    StatusPanel0->setText(OopsTwain1->CurrentDSInfo());
}

void TFScanImage::Button2Click() {
    StatusPanel1->setText(QStringLiteral("开始扫描..."));
    Button3->setEnabled(false);
    OopsTwain1->Acquire(true);
}

void TFScanImage::showProgress(int percent) {
    StatusPanel1->setText(QStringLiteral("%1%").arg(percent));
}

void TFScanImage::OopsTwain1Capture(const QImage& picture) {
    if (picture.isNull()) return;  // a failed transfer
    const int type = ComboBox2->currentIndex();
    if (type < 0 || type > 2) return;  // no file type chosen: nothing is saved
    const auto fileType = static_cast<ScanFileType>(type);
    const QString path = ScanFilePath(QDateTime::currentDateTime(), fileType);
    try {
        SaveScanFile(ConvertScanPixels(picture, ComboBox1->currentIndex()), path, fileType);
    } catch (const Exception& e) {
        // The picture, FileName and OK stay as they were; the reason is at hand
        // in the panel's tip without stopping the dialog with a box.
        StatusPanel1->setText(QStringLiteral("保存失败"));
        StatusPanel1->setToolTip(e.message());
        return;
    }
    showSaved(path);
}

void TFScanImage::showSaved(const QString& path) {
    QPixmap shown;
    if (!shown.load(path)) return;  // nothing changes when the file cannot be shown
    const ScanPlacement placement = PlaceScan(shown.size());
    Image1->setScaledContents(placement.stretched);
    Image1->setPixmap(shown);
    Image1->setGeometry(placement.rect);
    FFileName = path;
    StatusPanel1->setText(QStringLiteral("扫描成功！"));
    StatusPanel1->setToolTip(QString());
    Button3->setEnabled(true);
}

void TFScanImage::ComboBox2Change(int index) {
    if (index < 0) return;
    try {
        FIniFile.writeString(kSection, kPictureType, QString::number(index));
    } catch (const Exception& e) {
        QMessageBox::critical(this, windowTitle(), e.message());
    }
}

} // namespace jx::jxinterface
