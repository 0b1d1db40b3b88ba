#include "interface/scan/ScanDialog.h"

#include "interface/scan/TFScanImage.h"

namespace jx {

std::optional<QString> RunScanDialog(QWidget* parent) {
    jxinterface::TFScanImage dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.FileName();
}

} // namespace jx
