#pragma once
// The scanning device component of the scan dialog, on SANE: choosing the
// device, its name for the status bar, and acquiring images. All SANE work
// runs on a worker thread; results come back on the owner's thread.
#include "platform/scan/SaneSession.h"
#include "platform/scan/ScanOptionsDialog.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>

class QWidget;

namespace jx::scan {


class ScanSource : public QObject {
    Q_OBJECT
public:
    explicit ScanSource(QWidget* owner);
    ~ScanSource() override;  // cancels a running scan and waits for it

    // Lets the user choose among the devices SANE finds. True when one was chosen.
    bool SelectSource();

    // "设备名称：" and the model of the current device (the first device while
    // none has been chosen); the label alone when there is none.
    QString CurrentDSInfo();

    // With the user interface, the device's options dialog comes first and the
    // scan starts when it is confirmed; without, the scan starts at once.
    // Returns at once; the pictures arrive through OnCaptrue, one call each
    // (every sheet when the device's source is a document feeder).
    void Acquire(bool showUI);

    const QString& currentDevice() const { return device_; }
    void setCurrentDevice(const QString& name) { device_ = name; }
    // Options set by SANE name before every scan (those the dialog sets follow).
    void setExtraOptions(std::map<QByteArray, QVariant> options) { extra_ = std::move(options); }
    bool busy() const { return worker_ != nullptr; }
    // The options dialog while it is shown.
    ScanOptionsDialog* optionsDialog() const { return optionsDialog_; }

signals:
    // One call per scanned picture; a null picture when the scan failed (after
    // the pictures it gave before the failure).
    void OnCaptrue(const QImage& image);
    // Percent of the picture read so far.
    void progress(int percent);

private:
    // Runs job on a worker thread while the owner's events go on being
    // processed; gives its result or rethrows its failure.
    template <typename Job> auto runAside(Job job);
    std::vector<SaneDeviceInfo> listDevices();
    void startScan(ScanSettings settings);
    void finishWorker();

    QPointer<QWidget> owner_;
    QString device_;
    std::map<QByteArray, QVariant> extra_;
    std::unique_ptr<QThread> worker_;
    std::atomic_bool cancel_{false};
    QPointer<ScanOptionsDialog> optionsDialog_;
};

} // namespace jx::scan
