#pragma once
// What a designer window edits: one report, the page on view, the selected
// objects and the undo history. Every change of the report made in the
// designer goes through here, so undo/redo, the Modified flag and all the
// designer's views follow it.
//
// Undo works on whole-report snapshots (the template bytes): restoring one
// re-creates the report's objects. Views must therefore never keep object
// pointers across a reportChanged() signal; they look objects up again (by
// name) or rebuild. The report's data-set list is not part of a snapshot and
// is never touched by undo.
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QUndoStack;
class TfrxBand;
class TfrxComponent;
class TfrxDialogControl;
class TfrxDialogPage;
class TfrxMemoView;
class TfrxPage;
class TfrxReport;
class TfrxReportPage;

namespace jx::engine {

struct StoredProperty;
struct DesignerSnapshot;

class DesignerDocument : public QObject {
    Q_OBJECT
public:
    explicit DesignerDocument(TfrxReport& report, QObject* parent = nullptr);
    ~DesignerDocument() override;

    TfrxReport& Report() const;

    // --- pages -----------------------------------------------------------
    // Pages as the designer shows them (tabs), in report order, the data
    // page first when there is one.
    QList<TfrxPage*> Pages() const;
    int CurrentPageIndex() const { return FCurrentPage; }
    TfrxPage* CurrentPage() const;
    void SetCurrentPageIndex(int index);

    // --- selection -------------------------------------------------------
    QList<TfrxComponent*> Selection() const;
    void Select(const QList<TfrxComponent*>& objects);
    void SelectOne(TfrxComponent* object);  // null: clears
    void ClearSelection();

    // --- changes (each one undoable step) -------------------------------
    // Runs `change` as one undoable step described by `text`. When `change`
    // throws, the report is put back as it was and the exception goes on.
    // A change that leaves the template bytes as they were is no step.
    void Change(const QString& text, const std::function<void()>& change);

    // A new object of a registered class: a band goes on the current report
    // page (or `parent`, a report page), laid out with the others in the
    // engine's band order (a given `boundsMm` top and height place it among
    // the data bands and size it); a view into `parent` (a band; null: the
    // selected band) at `boundsMm` relative to the band (an empty size: the
    // class's default size); a data set onto the data page, made when
    // missing. The new object gets a unique name, becomes the selection and
    // is answered. Throws jx::Exception when the class is not registered or
    // cannot go there (a view without a band, a second title, page header
    // or other band that a page has once). A dialog control goes into
    // `parent` (a dialog page or container control; null: the dialog page
    // on view) at `boundsMm` from its origin.
    TfrxComponent* InsertObject(const QMetaObject& cls, TfrxComponent* parent = nullptr,
                                const QRectF& boundsMm = QRectF());
    // A memo on `band` at `posMm` that shows the field: DataSetName, DataField
    // and the text "[DataSet."Field"]".
    TfrxMemoView* InsertFieldMemo(TfrxBand* band, const QString& dataSetName, const QString& fieldName,
                                  const QPointF& posMm);
    // A new report page after the last one; becomes the current page.
    TfrxReportPage* InsertReportPage();
    // A new dialog page after the last page, captioned with its name;
    // becomes the current page.
    TfrxDialogPage* InsertDialogPage();
    // The band a view would go into: the selected band, else the band of the
    // first selected view; null when there is none.
    TfrxBand* SelectedBand() const;
    // Where a dialog control would go: the selected container control (or
    // the one holding the selected control), else the dialog page on view;
    // null when no dialog page is on view.
    TfrxComponent* SelectedContainer() const;
    // The dialog page on view when it is selected itself (its form), else null.
    TfrxDialogPage* SelectedForm() const;
    // The selected dialog controls, without those inside another selected one.
    QList<TfrxDialogControl*> SelectedControls() const;
    // Deletes the selected objects (pages and the data page excepted).
    void DeleteSelection();
    // Sets one stored property of each object (one step for all). Changing a
    // band, or a page's paper or margins, lays the page's bands out again.
    void SetProperty(const QList<TfrxComponent*>& objects, const StoredProperty& property, const QVariant& value);
    // Moves / resizes the selected objects by millimetres (one step).
    void MoveSelection(double dxMm, double dyMm);
    void ResizeSelection(double dwMm, double dhMm);
    // Moves the edges of the selected objects by millimetres (one step), as
    // dragging a selection handle does; a band takes only the move of its
    // bottom edge, as a change of its height, and a selected form only the
    // moves of its right and bottom edges.
    void AdjustSelection(double dLeftMm, double dTopMm, double dRightMm, double dBottomMm);
    // Lines the selected views (or dialog controls) up (two or more; one
    // step): edges and centres to those of the rectangle around them all,
    // widths and heights to the first selected one's.
    enum class Alignment { Left, Right, HorizontalCentre, Top, Bottom, VerticalCentre, SameWidth, SameHeight };
    void AlignSelection(Alignment alignment);
    // Lays the bands of a report page out one below the other in the
    // engine's band order (title, page header, ..., page footer), keeping
    // their heights.
    void ArrangeBands(TfrxReportPage& page);

    // --- clipboard ---------------------------------------------------------
    // Copies the selected views, bands, data sets or dialog controls
    // (template XML on the system clipboard, mime type kObjectsMimeType);
    // Paste puts them into the selected band (views), the current page
    // (bands) or the selected container (dialog controls) with fresh names.
    static const char* const kObjectsMimeType;
    void CopySelection();
    void CutSelection();
    bool CanPaste() const;
    void Paste();

    // --- history -----------------------------------------------------------
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    QUndoStack& UndoStack() const { return *FUndo; }

    // After the report was replaced from outside (load, import, new report):
    // forgets history and selection, shows the first report page and emits
    // reportReloaded().
    void ReloadReport();

    // The report's Modified flag; every step sets it, undo to the state
    // loaded last clears it again.
    bool Modified() const;
    void SetModified(bool modified);

signals:
    // Objects or properties changed (step, undo, redo): views refresh.
    void reportChanged();
    // The report was replaced: pages, tabs and trees are rebuilt.
    void reportReloaded();
    void selectionChanged();
    void currentPageChanged(int index);
    void modifiedChanged(bool modified);

private:
    DesignerSnapshot TakeSnapshot() const;
    void RestoreSnapshot(const DesignerSnapshot& snapshot);
    void ApplyModified(bool modified);
    void SyncModifiedToStack();
    // The selected objects other than pages, without those that lie inside
    // another selected one.
    QList<TfrxComponent*> OutermostSelection() const;
    TfrxReportPage* TargetReportPage() const;
    // Adds the page after the last one under the first free name base1,
    // base2 ..., set up by `setUp`, as one step; it becomes the current page.
    TfrxPage* AddPage(std::unique_ptr<TfrxPage> page, const QString& baseName, const QString& what,
                      const std::function<void(TfrxPage&)>& setUp = {});

    QPointer<TfrxReport> FReport;
    std::unique_ptr<QUndoStack> FUndo;
    QList<QPointer<TfrxComponent>> FSelection;
    int FCurrentPage = 0;
    int FChangeDepth = 0;  // Change() inside Change() is part of the outer step
};

} // namespace jx::engine
