// STUB: replaced by the page settings dialog's implementation.
#include "report/engine/designer/PageSettingsDialog.h"

namespace jx::engine {
struct PageSettingsDialog::Impl {};
PageSettingsDialog::PageSettingsDialog(const TfrxReportPage&, QWidget* parent)
    : QDialog(parent), FImpl(std::make_unique<Impl>()) {}
PageSettingsDialog::~PageSettingsDialog() = default;
void PageSettingsDialog::Apply(TfrxReportPage&) const {}
} // namespace jx::engine
