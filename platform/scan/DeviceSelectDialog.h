#pragma once
// The device selection dialog: the devices SANE found, one to choose.
#include "platform/scan/SaneSession.h"

#include <QDialog>

class QListWidget;

namespace jx::scan {

class DeviceSelectDialog : public QDialog {
    Q_OBJECT
public:
    DeviceSelectDialog(const std::vector<SaneDeviceInfo>& devices, const QString& current, QWidget* parent);
    // The chosen device's SANE name; empty when none is selected.
    QString chosenDevice() const;

private:
    QListWidget* list_;
};

} // namespace jx::scan
