#pragma once
// The preview window of a prepared report, as the report's PreviewOptions
// say: modal or not, maximised or not, the zoom it opens at, the outline
// and thumbnails shown (tabs of one side panel), and which buttons it offers
// (print, zoom, find, outline, page set-up, tools, navigator, save and
// export; load stays disabled). Buttons take the desktop's icon theme; the
// zoom box always shows the zoom the pages are drawn at. Keys: PgUp/PgDn,
// Home/End, Ctrl+P, Ctrl+F, Ctrl++/Ctrl+-/Ctrl+0 and Ctrl+wheel. Printing from it goes through the report, so that OnPrintReport
// fires for every print. Edit (with PreviewOptions.AllowEdit) opens the
// preview designer on the report and shows the report prepared again when
// the changes were kept.
#include "report/engine/TfrxPreviewOptions.h"
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QKeySequence;
class QSpinBox;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QWidget;
class TfrxReport;

namespace jx::engine {

class PreviewPagesView;

class TfrxPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TfrxPreviewForm(TfrxReport& report, QWidget* parent = nullptr);
    ~TfrxPreviewForm() override;

    // Shows the report's prepared pages: modal windows return when closed,
    // others right away (the window then frees itself when closed).
    static void ShowReport(TfrxReport& report);

    const TfrxPreviewOptions& Options() const { return FOptions; }
    PreviewPagesView& Pages() const { return *FView; }
    double Zoom() const;
    // The zoom box's text ("100%"); empty without pbZoom.
    QString ZoomText() const;
    int PageCount() const { return FPages.Count(); }
    const TfrxPreviewPages& PreparedPages() const { return FPages; }

    // The window's commands, as its buttons run them.
    bool PrintReport();
    void SetZoom(double zoom);
    // The zoom follows the window: the widest page fills the width, or a
    // whole page the view.
    void FitPageWidth();
    void FitWholePage();
    // Finds the next text holding `text` from the current position; false
    // when there is none.
    bool Find(const QString& text);
    void GoToPage(int index);
    bool ExportPdf(const QString& fileName);
    // Opens the preview designer; true when the changes were kept and the
    // window shows the pages prepared from them.
    bool EditReport();
    // The edit button (null without pbEdit).
    QAction* EditAction() const { return FEdit; }

private:
    void buildToolBar();
    QAction* addCommand(const QString& name, const QString& text, const QString& icon,
                        const QKeySequence& key = QKeySequence());
    QAction* addKey(const QString& name, const QKeySequence& key);
    void buildKeys();
    void showZoom(double zoom);
    void refreshPages();
    void pageChanged(int index);
    void pageSetup();
    void saveAsPdf();
    void exportPng();
    void fillOutline();

    QPointer<TfrxReport> FReport;
    TfrxPreviewOptions FOptions;
    TfrxPreviewPages FPages;
    QToolBar* FToolBar = nullptr;
    QAction* FEdit = nullptr;
    PreviewPagesView* FView = nullptr;
    QTabWidget* FSidePanel = nullptr;
    QTreeWidget* FOutline = nullptr;
    QListWidget* FThumbnails = nullptr;
    QComboBox* FZoomBox = nullptr;
    QSpinBox* FPageBox = nullptr;
    QLineEdit* FFindText = nullptr;
    QLabel* FStatus = nullptr;
    int FFoundPage = 0;
    int FFoundObject = -1;
};

} // namespace jx::engine
