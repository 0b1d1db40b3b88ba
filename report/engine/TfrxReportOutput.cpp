// Preparation and output of a report: the engine and its prepared pages,
// printing and the preview window.
#include "report/engine/TfrxReport.h"

#include "report/engine/output/ReportPrinter.h"
#include "report/engine/output/TfrxPreviewForm.h"
#include "report/engine/prepare/TfrxEngine.h"
#include "report/engine/prepare/TfrxPreviewPages.h"

jx::engine::TfrxEngine& TfrxReport::Engine() {
    if (!FEngine) FEngine = std::make_unique<jx::engine::TfrxEngine>(*this);
    return *FEngine;
}

jx::engine::TfrxPreviewPages& TfrxReport::PreviewPages() {
    if (!FPreviewPages) FPreviewPages = std::make_unique<jx::engine::TfrxPreviewPages>();
    return *FPreviewPages;
}

bool TfrxReport::PrepareReport(bool ClearLastReport) { return Engine().Run(ClearLastReport); }

void TfrxReport::Print() {
    if (PreviewPages().Count() == 0 && !PrepareReport(true)) return;
    jx::engine::PrintPreparedReport(*this, PreviewPages(), PrintOptions);
}

void TfrxReport::ShowPreparedReport() {
    if (PreviewPages().Count() == 0 && !PrepareReport(true)) return;
    jx::engine::TfrxPreviewForm::ShowReport(*this);
}
