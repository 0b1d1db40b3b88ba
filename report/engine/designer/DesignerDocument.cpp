// STUB: replaced by the document's implementation.
#include "report/engine/designer/DesignerDocument.h"

#include "report/engine/TfrxPage.h"
#include "report/engine/TfrxReport.h"

#include <QUndoStack>

namespace jx::engine {

const char* const DesignerDocument::kObjectsMimeType = "application/x-jx-report-objects";

DesignerDocument::DesignerDocument(TfrxReport& report, QObject* parent)
    : QObject(parent), FReport(&report), FUndo(std::make_unique<QUndoStack>()) {}
DesignerDocument::~DesignerDocument() = default;
QList<TfrxPage*> DesignerDocument::Pages() const { return FReport->Pages(); }
TfrxPage* DesignerDocument::CurrentPage() const {
    const auto pages = Pages();
    return FCurrentPage >= 0 && FCurrentPage < pages.size() ? pages[FCurrentPage] : nullptr;
}
void DesignerDocument::SetCurrentPageIndex(int index) { FCurrentPage = index; emit currentPageChanged(index); }
QList<TfrxComponent*> DesignerDocument::Selection() const {
    QList<TfrxComponent*> result;
    for (const auto& c : FSelection) if (c) result.push_back(c);
    return result;
}
void DesignerDocument::Select(const QList<TfrxComponent*>& objects) {
    FSelection.clear();
    for (auto* c : objects) FSelection.push_back(c);
    emit selectionChanged();
}
void DesignerDocument::SelectOne(TfrxComponent* object) { Select(object ? QList<TfrxComponent*>{object} : QList<TfrxComponent*>{}); }
void DesignerDocument::ClearSelection() { Select({}); }
void DesignerDocument::Change(const QString&, const std::function<void()>& change) {
    change();
    SetModified(true);
    emit reportChanged();
}
TfrxComponent* DesignerDocument::InsertObject(const QMetaObject&, TfrxComponent*, const QRectF&) { return nullptr; }
TfrxMemoView* DesignerDocument::InsertFieldMemo(TfrxBand*, const QString&, const QString&, const QPointF&) { return nullptr; }
TfrxReportPage* DesignerDocument::InsertReportPage() { return nullptr; }
void DesignerDocument::DeleteSelection() {}
void DesignerDocument::SetProperty(const QList<TfrxComponent*>&, const StoredProperty&, const QVariant&) {}
void DesignerDocument::MoveSelection(double, double) {}
void DesignerDocument::ResizeSelection(double, double) {}
void DesignerDocument::ArrangeBands(TfrxReportPage&) {}
void DesignerDocument::CopySelection() {}
void DesignerDocument::CutSelection() {}
bool DesignerDocument::CanPaste() const { return false; }
void DesignerDocument::Paste() {}
bool DesignerDocument::CanUndo() const { return FUndo->canUndo(); }
bool DesignerDocument::CanRedo() const { return FUndo->canRedo(); }
void DesignerDocument::Undo() { FUndo->undo(); }
void DesignerDocument::Redo() { FUndo->redo(); }
void DesignerDocument::ReloadReport() { FSelection.clear(); FUndo->clear(); emit reportReloaded(); }
bool DesignerDocument::Modified() const { return FReport->Modified; }
void DesignerDocument::SetModified(bool modified) { FReport->Modified = modified; emit modifiedChanged(modified); }

} // namespace jx::engine
