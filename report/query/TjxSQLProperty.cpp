#include "report/query/TjxSQLProperty.h"

#include "report/engine/ReportClosed.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/designer/TfrxMemoEditorForm.h"
#include "report/query/TJxQuery.h"

#include <QPointer>
#include <QScopeGuard>
#include <memory>

using jx::engine::TfrxMemoEditorForm;

jx::engine::TfrxPropertyAttributes TjxSQLProperty::GetAttributes() const {
    return jx::engine::paDialog | jx::engine::paReadOnly;
}

bool TjxSQLProperty::Edit() {
    const QPointer<TJxQuery> query = qobject_cast<TJxQuery*>(Component());
    if (!query) return false;

    // The memo view only carries the text into the editor; it belongs to no report.
    const auto memo = std::make_unique<TfrxMemoView>();
    // The designer owns the editor window; it may still go first while the
    // editor is open, so the editor is released only while it exists.
    const QPointer<TfrxMemoEditorForm> editor = new TfrxMemoEditorForm(Designer());
    const auto release = qScopeGuard([&editor] { delete editor.data(); });

    memo->SetText(TJxQuery::SQLText(query->SQL()));
    editor->SetMemoView(memo.get());
    const bool confirmed = editor->exec() == QDialog::Accepted && editor && query;
    if (confirmed) {
        // The report's owner may have closed it while the editor ran.
        jx::engine::StillOpen(query);
        query->setSQL(TJxQuery::SQLLines(editor->Text()));
        query->OnChangeSQL(query);
    }
    return confirmed;
}
