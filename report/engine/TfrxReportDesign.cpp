// Opening the designer on a report.
#include "report/engine/TfrxReport.h"

#include "platform/core/Exception.h"
#include "report/engine/designer/TfrxDesignerForm.h"

void TfrxReport::DesignReport(bool, bool) {
    if (FDesigner) throw jx::Exception(QStringLiteral("报表已在设计器中打开"));
    jx::engine::TfrxDesignerForm form(*this);
    form.ShowModal();
}

jx::engine::TfrxDesignerForm* TfrxReport::Designer() const { return FDesigner.data(); }

void TfrxReport::SetDesigner(jx::engine::TfrxDesignerForm* designer) { FDesigner = designer; }
