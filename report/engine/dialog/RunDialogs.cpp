#include "report/engine/dialog/RunDialogs.h"

#include "report/engine/TfrxReport.h"
#include "report/engine/dialog/TfrxDialogPage.h"

#include <QApplication>

namespace jx::engine {

bool RunDialogs(TfrxReport& report, const std::function<void(TfrxDialogPage&)>& answer) {
    for (TfrxPage* p : report.Pages()) {
        auto* page = qobject_cast<TfrxDialogPage*>(p);
        if (!page || !page->Visible || !page->HasControls()) continue;
        if (answer) {
            page->SetModalResult(frxdlg::mrNone);
            answer(*page);
        } else if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            page->ShowModal();
        } else {
            // Nobody to ask without windows: the controls keep their values.
            page->SetModalResult(frxdlg::mrOk);
        }
        if (page->ModalResult() == frxdlg::mrCancel) return false;
    }
    return true;
}

} // namespace jx::engine
