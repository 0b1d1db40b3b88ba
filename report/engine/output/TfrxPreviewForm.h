#pragma once
// The preview window of a prepared report, as the report's PreviewOptions
// say: modal or not, maximised or not, the zoom it opens at, the outline
// and thumbnails shown, and which buttons it offers (print, zoom, find,
// outline, page set-up, tools, navigator, save and export; load and edit
// stay disabled). Printing from it goes through the report, so that
// OnPrintReport fires for every print.
#include "report/engine/TfrxPreviewOptions.h"
#include "report/engine/prepare/TfrxPreviewPages.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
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
    int PageCount() const { return FPages.Count(); }

    // The window's commands, as its buttons run them.
    bool PrintReport();
    void SetZoom(double zoom);
    // Finds the next text holding `text` from the current position; false
    // when there is none.
    bool Find(const QString& text);
    void GoToPage(int index);
    bool ExportPdf(const QString& fileName);

private:
    void buildToolBar();
    QAction* addCommand(const QString& name, const QString& text, int standardIcon);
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
    PreviewPagesView* FView = nullptr;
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
