#include "platform/scan/ScanSource.h"

#include "platform/scan/DeviceSelectDialog.h"
#include "platform/scan/ScanOptionsDialog.h"

#include <QEventLoop>
#include <QWidget>
#include <exception>

namespace jx::scan {

ScanSource::ScanSource(QWidget* owner) : QObject(owner), owner_(owner) {}

ScanSource::~ScanSource() {
    cancel_ = true;
    if (worker_) worker_->wait();
}

template <typename Job>
auto ScanSource::runAside(Job job) {
    using Result = decltype(job());
    std::optional<Result> result;
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            result.emplace(job());
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
}

std::vector<SaneDeviceInfo> ScanSource::listDevices() {
    try {
        return runAside([] { return SaneSession().devices(); });
    } catch (const std::exception&) {
        return {};  // no SANE is no device
    }
}

bool ScanSource::SelectSource() {
    const auto devices = listDevices();
    DeviceSelectDialog dialog(devices, device_, owner_);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenDevice().isEmpty()) return false;
    device_ = dialog.chosenDevice();
    return true;
}

QString ScanSource::CurrentDSInfo() {
    const QString label = QStringLiteral("设备名称：");
    const auto devices = listDevices();
    for (const auto& d : devices)
        if (device_.isEmpty() || d.name == device_) return label + d.model;
    return label;
}

void ScanSource::Acquire(bool showUI) {
    if (worker_ && worker_->isFinished()) finishWorker();
    if (worker_ || optionsDialog_) return;  // one scan at a time
    auto failed = [this] { emit OnCaptrue(QImage()); };
    if (device_.isEmpty()) {
        const auto devices = listDevices();
        if (devices.empty()) return failed();
        device_ = devices.front().name;
    }
    if (!showUI) return startScan({});

    ScanOptions options;
    try {
        const QString device = device_;
        options = runAside([device] { return SaneSession().options(device); });
    } catch (const std::exception&) {
        return failed();
    }
    auto* dialog = new ScanOptionsDialog(options, owner_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    optionsDialog_ = dialog;
    connect(dialog, &QDialog::accepted, this, [this, dialog] { startScan(dialog->settings()); });
    dialog->open();  // window-modal: the caller goes on at once
}

void ScanSource::startScan(ScanSettings settings) {
    if (worker_) return;
    settings.extra = extra_;
    cancel_ = false;
    worker_.reset(QThread::create([this, device = device_, settings = std::move(settings)] {
        bool failed = false;
        try {
            auto deliver = [this](QImage image) {
                QMetaObject::invokeMethod(this, [this, image] { emit OnCaptrue(image); }, Qt::QueuedConnection);
            };
            auto report = [this](int percent) {
                QMetaObject::invokeMethod(this, [this, percent] { emit progress(percent); }, Qt::QueuedConnection);
            };
            SaneSession().scan(device, settings, deliver, report, cancel_);
        } catch (const std::exception&) {
            failed = true;
        }
        // The last event: the source is free again before a failure is told.
        QMetaObject::invokeMethod(this, [this, failed] {
            finishWorker();
            if (failed) emit OnCaptrue(QImage());  // a failed transfer
        }, Qt::QueuedConnection);
    }));
    worker_->start();
}

void ScanSource::finishWorker() {
    if (!worker_) return;
    worker_->wait();
    worker_.reset();
}

} // namespace jx::scan
