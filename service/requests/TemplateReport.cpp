#include "service/requests/TemplateReport.h"

#include "report/engine/TfrxReport.h"

namespace jx::service {

void ConfigureTemplateReport(TfrxReport& report) {
    report.ScriptLanguage = QStringLiteral("PascalScript");
    TfrxPreviewOptions& preview = report.PreviewOptions;
    preview.Modal = true;
    preview.Maximized = true;
    preview.AllowEdit = false;
    preview.Zoom = 1.0;
    preview.Buttons = frx::pbPrint | frx::pbZoom | frx::pbFind | frx::pbOutline | frx::pbPageSetup | frx::pbTools |
                      frx::pbNavigator;
    report.PrintOptions.Printer = TfrxPrintOptions::defaultPrinterName();
}

} // namespace jx::service
