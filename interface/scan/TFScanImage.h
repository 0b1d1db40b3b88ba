#pragma once
// The scan dialog: choose a device, scan, see the last picture, confirm it.
// Every picture is saved at once in the temporary folder; FileName is the last.
#include "platform/ini/IniFile.h"

#include <QDialog>
#include <QImage>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;

namespace jx::scan {
class ScanSource;
}

namespace jx::jxinterface {

class TFScanImage : public QDialog {
    Q_OBJECT
public:
    // iniFolder holds nerova.ini; by default the host program's folder.
    explicit TFScanImage(QWidget* parent = nullptr, const QString& iniFolder = QString());
    ~TFScanImage() override;

    const QString& FileName() const { return FFileName; }
    scan::ScanSource& source() { return *OopsTwain1; }

    // The capture handler: saves and shows the picture; a null picture is ignored.
    void OopsTwain1Capture(const QImage& picture);

private:
    void Button1Click();
    void Button2Click();
    void ComboBox2Change(int index);
    void showProgress(int percent);
    void showSaved(const QString& path);

    QFrame* Panel2;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QLabel* Label2;
    QComboBox* ComboBox2;
    QFrame* Panel1;
    QFrame* Shape1;
    QLabel* Image1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;

    scan::ScanSource* OopsTwain1;  // owned by Panel1
    IniFile FIniFile;
    QString FFileName;
};

} // namespace jx::jxinterface
