// Opening the designer on a report.
#include "report/engine/TfrxReport.h"

#include "platform/core/Exception.h"
#include "report/engine/designer/DesignerTexts.h"
#include "report/engine/designer/TfrxDesignerForm.h"

#include <memory>

void TfrxReport::DesignReport(bool Modal, bool) {
    if (FDesigner) throw jx::Exception(jx::engine::kAlreadyInDesigner);
    if (Modal) {
        jx::engine::TfrxDesignerForm form(*this);
        form.ShowModal();
        return;
    }
    auto form = std::make_unique<jx::engine::TfrxDesignerForm>(*this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    form.release();  // the window frees itself when it is closed
}

jx::engine::TfrxDesignerForm* TfrxReport::Designer() const { return FDesigner.data(); }

void TfrxReport::SetDesigner(jx::engine::TfrxDesignerForm* designer) { FDesigner = designer; }
