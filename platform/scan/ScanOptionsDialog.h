#pragma once
// The device's own options before a scan: mode, resolution and area, each
// where the device offers it.
#include "platform/scan/SaneSession.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;

namespace jx::scan {

class ScanOptionsDialog : public QDialog {
    Q_OBJECT
public:
    ScanOptionsDialog(const ScanOptions& options, QWidget* parent);
    // The values shown now, as settings for the scan.
    ScanSettings settings() const;

private:
    QComboBox* mode_ = nullptr;
    QComboBox* resolutionChoices_ = nullptr;
    QDoubleSpinBox* resolution_ = nullptr;
    QDoubleSpinBox* left_ = nullptr;
    QDoubleSpinBox* top_ = nullptr;
    QDoubleSpinBox* right_ = nullptr;
    QDoubleSpinBox* bottom_ = nullptr;
};

} // namespace jx::scan
