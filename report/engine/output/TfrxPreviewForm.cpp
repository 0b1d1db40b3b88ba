#include "report/engine/output/TfrxPreviewForm.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "report/engine/ReportClosed.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/designer/DesignerFormPreviewDesigner.h"
#include "report/engine/icons/ThemeIcon.h"
#include "report/engine/output/PageLayoutOf.h"
#include "report/engine/output/PageRenderer.h"
#include "report/engine/output/PdfExport.h"
#include "report/engine/output/PreviewPagesView.h"
#include "report/engine/output/ReportPrinter.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace jx::engine {

namespace {

// Failures of a command are shown, not thrown out of the window.
template <typename F>
bool guarded(F&& command) {
    try {
        command();
        return true;
    } catch (const jx::Exception& e) {
        jx::desktop::showMessageBox(e.message(), QString(), jx::desktop::Icon::Information);
        return false;
    }
}

constexpr double kPageWidthItem = -1.0, kWholePageItem = -2.0;

QString percentOf(double zoom) { return QStringLiteral("%1%").arg(qRound(zoom * 100)); }

} // namespace

TfrxPreviewForm::TfrxPreviewForm(TfrxReport& report, QWidget* parent)
    : QDialog(parent), FReport(&report), FOptions(report.PreviewOptions), FPages(report.PreviewPages()) {
    setObjectName(QStringLiteral("frxPreviewForm"));
    setWindowTitle(QStringLiteral("预览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowCloseButtonHint, !FOptions.Buttons.testFlag(frx::pbNoClose));
    setModal(FOptions.Modal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("toolbar"));
    FToolBar->setToolButtonStyle(FOptions.ShowCaptions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    layout->addWidget(FToolBar);

    auto* splitter = new QSplitter(this);
    splitter->setChildrenCollapsible(false);
    // One side panel: the outline and the page thumbnails as its tabs.
    FSidePanel = new QTabWidget(splitter);
    FSidePanel->setObjectName(QStringLiteral("sidePanel"));
    FOutline = new QTreeWidget(FSidePanel);
    FOutline->setObjectName(QStringLiteral("outline"));
    FOutline->setHeaderHidden(true);
    FThumbnails = new QListWidget(FSidePanel);
    FThumbnails->setObjectName(QStringLiteral("thumbnails"));
    FThumbnails->setViewMode(QListView::IconMode);
    FThumbnails->setFlow(QListView::TopToBottom);
    FThumbnails->setWrapping(false);
    FThumbnails->setMovement(QListView::Static);
    FThumbnails->setIconSize(QSize(100, 140));
    FThumbnails->setSpacing(6);
    FSidePanel->addTab(FOutline, QStringLiteral("大纲"));
    FSidePanel->addTab(FThumbnails, QStringLiteral("缩略图"));
    FView = new PreviewPagesView(splitter);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({170, 730});
    layout->addWidget(splitter, 1);
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("status"));
    FStatus->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(FStatus);

    FSidePanel->setVisible(FOptions.OutlineVisible || FOptions.ThumbnailVisible);
    if (FOptions.ThumbnailVisible && !FOptions.OutlineVisible) FSidePanel->setCurrentWidget(FThumbnails);
    connect(FView, &PreviewPagesView::CurrentPageChanged, this, [this](int index) { pageChanged(index); });
    connect(FView, &PreviewPagesView::ZoomChanged, this, [this](double zoom) { showZoom(zoom); });
    connect(FOutline, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { GoToPage(item->data(0, Qt::UserRole).toInt()); });
    connect(FThumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != FView->CurrentPage()) GoToPage(row);
    });

    buildToolBar();
    buildKeys();
    refreshPages();
    switch (FOptions.ZoomMode) {
    case frx::zmWholePage:
    case frx::zmManyPages: FitWholePage(); break;
    case frx::zmPageWidth: FitPageWidth(); break;
    case frx::zmDefault: SetZoom(FOptions.Zoom > 0 ? FOptions.Zoom : 1.0); break;
    }
    showZoom(FView->Zoom());
    pageChanged(0);
    resize(900, 700);
}

TfrxPreviewForm::~TfrxPreviewForm() = default;

void TfrxPreviewForm::ShowReport(TfrxReport& report) {
    const TfrxPreviewOptions& options = report.PreviewOptions;
    if (options.Modal) {
        TfrxPreviewForm form(report);
        if (options.Maximized) form.setWindowState(Qt::WindowMaximized);
        form.exec();
        return;
    }
    auto form = std::make_unique<TfrxPreviewForm>(report);
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (options.Maximized) form->showMaximized();
    else form->show();
    form.release(); // the window frees itself when it is closed
}

QAction* TfrxPreviewForm::addCommand(const QString& name, const QString& text, const QString& icon,
                                     const QKeySequence& key) {
    QAction* action = FToolBar->addAction(themeIcon(icon), text);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(key.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
    return action;
}

QAction* TfrxPreviewForm::addKey(const QString& name, const QKeySequence& key) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

void TfrxPreviewForm::buildToolBar() {
    const frx::TfrxPreviewButtons buttons = FOptions.Buttons;
    if (buttons.testFlag(frx::pbPrint)) {
        connect(addCommand(QStringLiteral("actPrint"), QStringLiteral("打印"), QStringLiteral("document-print"),
                           QKeySequence(Qt::CTRL | Qt::Key_P)),
                &QAction::triggered, this, [this] { PrintReport(); });
    }
    if (buttons.testFlag(frx::pbLoad)) {
        QAction* load = addCommand(QStringLiteral("actLoad"), QStringLiteral("打开"), QStringLiteral("document-open"));
        load->setEnabled(false); // prepared reports are not kept in files of their own
    }
    if (buttons.testFlag(frx::pbSave)) {
        connect(addCommand(QStringLiteral("actSave"), QStringLiteral("保存"), QStringLiteral("document-save"),
                           QKeySequence(Qt::CTRL | Qt::Key_S)),
                &QAction::triggered, this, [this] { saveAsPdf(); });
    }
    if (buttons.testFlag(frx::pbExport)) {
        QAction* exportAction =
            addCommand(QStringLiteral("actExport"), QStringLiteral("导出"), QStringLiteral("document-save-as"));
        auto* menu = new QMenu(this);
        connect(menu->addAction(QStringLiteral("PDF 文件")), &QAction::triggered, this, [this] { saveAsPdf(); });
        connect(menu->addAction(QStringLiteral("PNG 图片")), &QAction::triggered, this, [this] { exportPng(); });
        exportAction->setMenu(menu);
        connect(exportAction, &QAction::triggered, this, [this] { saveAsPdf(); });
    }
    if (buttons.testFlag(frx::pbExportQuick)) {
        connect(addCommand(QStringLiteral("actExportQuick"), QStringLiteral("快速导出"), QStringLiteral("document-save-as")),
                &QAction::triggered, this, [this] { saveAsPdf(); });
    }
    if (buttons.testFlag(frx::pbZoom)) {
        FToolBar->addSeparator();
        connect(addCommand(QStringLiteral("actZoomOut"), QStringLiteral("缩小"), QStringLiteral("zoom-out"),
                           QKeySequence(QKeySequence::ZoomOut)),
                &QAction::triggered, this, [this] { SetZoom(FView->ZoomStep(false)); });
        FZoomBox = new QComboBox(FToolBar);
        FZoomBox->setObjectName(QStringLiteral("cbZoom"));
        // Editable: it shows any zoom (fitted ones too) and takes a typed one.
        FZoomBox->setEditable(true);
        FZoomBox->setInsertPolicy(QComboBox::NoInsert);
        FZoomBox->setMinimumContentsLength(6);
        for (double z : PreviewPagesView::ZoomSteps()) FZoomBox->addItem(percentOf(z), z);
        FZoomBox->addItem(QStringLiteral("页宽"), kPageWidthItem);
        FZoomBox->addItem(QStringLiteral("整页"), kWholePageItem);
        FToolBar->addWidget(FZoomBox);
        connect(FZoomBox, &QComboBox::activated, this, [this](int index) {
            const double z = FZoomBox->itemData(index).toDouble();
            if (z == kPageWidthItem) FitPageWidth();
            else if (z == kWholePageItem) FitWholePage();
            else SetZoom(z);
            showZoom(FView->Zoom());
        });
        connect(FZoomBox->lineEdit(), &QLineEdit::editingFinished, this, [this] {
            QString text = FZoomBox->currentText().trimmed();
            if (text.endsWith(QLatin1Char('%'))) text.chop(1);
            bool ok = false;
            const double percent = text.toDouble(&ok);
            if (ok && percent > 0) SetZoom(percent / 100.0);
            showZoom(FView->Zoom());
        });
        connect(addCommand(QStringLiteral("actZoomIn"), QStringLiteral("放大"), QStringLiteral("zoom-in"),
                           QKeySequence(QKeySequence::ZoomIn)),
                &QAction::triggered, this, [this] { SetZoom(FView->ZoomStep(true)); });
    }
    if (buttons.testFlag(frx::pbFind)) {
        FToolBar->addSeparator();
        FFindText = new QLineEdit(FToolBar);
        FFindText->setObjectName(QStringLiteral("edFind"));
        FFindText->setPlaceholderText(QStringLiteral("查找"));
        FFindText->setClearButtonEnabled(true);
        FFindText->setMaximumWidth(160);
        FToolBar->addWidget(FFindText);
        QAction* find = addCommand(QStringLiteral("actFind"), QStringLiteral("查找"), QStringLiteral("edit-find"));
        auto run = [this] {
            FStatus->setText(Find(FFindText->text()) ? QString() : QStringLiteral("找不到“%1”").arg(FFindText->text()));
        };
        connect(find, &QAction::triggered, this, run);
        connect(FFindText, &QLineEdit::returnPressed, this, run);
        connect(addKey(QStringLiteral("keyFind"), QKeySequence(QKeySequence::Find)), &QAction::triggered, this, [this] {
            FFindText->setFocus(Qt::ShortcutFocusReason);
            FFindText->selectAll();
        });
    }
    if (buttons.testFlag(frx::pbOutline)) {
        QAction* outline =
            addCommand(QStringLiteral("actOutline"), QStringLiteral("大纲"), QStringLiteral("view-list-tree"));
        outline->setCheckable(true);
        outline->setChecked(FSidePanel->isVisibleTo(this));
        connect(outline, &QAction::toggled, this, [this](bool on) {
            FSidePanel->setVisible(on);
            if (on) FSidePanel->setCurrentWidget(FOutline);
        });
    }
    if (buttons.testFlag(frx::pbPageSetup)) {
        connect(addCommand(QStringLiteral("actPageSetup"), QStringLiteral("页面设置"),
                           QStringLiteral("document-page-setup")),
                &QAction::triggered, this, [this] { pageSetup(); });
    }
    if (buttons.testFlag(frx::pbTools)) {
        QAction* tools = addCommand(QStringLiteral("actTools"), QStringLiteral("工具"), QStringLiteral("preferences-system"));
        auto* menu = new QMenu(this);
        QAction* thumbnails = menu->addAction(QStringLiteral("缩略图"));
        thumbnails->setObjectName(QStringLiteral("actThumbnails"));
        thumbnails->setCheckable(true);
        thumbnails->setChecked(FOptions.ThumbnailVisible);
        connect(thumbnails, &QAction::toggled, this, [this](bool on) {
            if (on) {
                FSidePanel->setVisible(true);
                FSidePanel->setCurrentWidget(FThumbnails);
            } else if (FSidePanel->currentWidget() == FThumbnails) {
                FSidePanel->setCurrentWidget(FOutline);
            }
        });
        if (!FOptions.Buttons.testFlag(frx::pbNoFullScreen)) {
            QAction* full = menu->addAction(QStringLiteral("全屏"));
            full->setObjectName(QStringLiteral("actFullScreen"));
            connect(full, &QAction::triggered, this,
                    [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });
        }
        tools->setMenu(menu);
        if (auto* button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(tools)))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    if (buttons.testFlag(frx::pbEdit)) {
        FEdit = addCommand(QStringLiteral("actEdit"), QStringLiteral("编辑"), QStringLiteral("document-edit"));
        // A preview opened from a designer leaves editing to that designer.
        FEdit->setEnabled(FOptions.AllowEdit && FReport && !FReport->Designer());
        connect(FEdit, &QAction::triggered, this, [this] { EditReport(); });
    }
    if (buttons.testFlag(frx::pbNavigator)) {
        FToolBar->addSeparator();
        connect(addCommand(QStringLiteral("actFirst"), QStringLiteral("首页"), QStringLiteral("go-first")),
                &QAction::triggered, this, [this] { GoToPage(0); });
        connect(addCommand(QStringLiteral("actPrior"), QStringLiteral("上一页"), QStringLiteral("go-previous")),
                &QAction::triggered, this, [this] { GoToPage(FView->CurrentPage() - 1); });
        FPageBox = new QSpinBox(FToolBar);
        FPageBox->setObjectName(QStringLiteral("edPage"));
        FToolBar->addWidget(FPageBox);
        connect(FPageBox, &QSpinBox::editingFinished, this, [this] { GoToPage(FPageBox->value() - 1); });
        connect(addCommand(QStringLiteral("actNext"), QStringLiteral("下一页"), QStringLiteral("go-next")),
                &QAction::triggered, this, [this] { GoToPage(FView->CurrentPage() + 1); });
        connect(addCommand(QStringLiteral("actLast"), QStringLiteral("末页"), QStringLiteral("go-last")),
                &QAction::triggered, this, [this] { GoToPage(FPages.Count() - 1); });
    }
    if (!buttons.testFlag(frx::pbNoClose)) {
        FToolBar->addSeparator();
        connect(addCommand(QStringLiteral("actClose"), QStringLiteral("关闭"), QStringLiteral("window-close")),
                &QAction::triggered, this, &QDialog::reject);
    }
}

void TfrxPreviewForm::buildKeys() {
    // Paging and zooming keys work whatever buttons the options show.
    connect(addKey(QStringLiteral("keyNextPage"), QKeySequence(Qt::Key_PageDown)), &QAction::triggered, this,
            [this] { GoToPage(FView->CurrentPage() + 1); });
    connect(addKey(QStringLiteral("keyPriorPage"), QKeySequence(Qt::Key_PageUp)), &QAction::triggered, this,
            [this] { GoToPage(FView->CurrentPage() - 1); });
    connect(addKey(QStringLiteral("keyFirstPage"), QKeySequence(Qt::Key_Home)), &QAction::triggered, this,
            [this] { GoToPage(0); });
    connect(addKey(QStringLiteral("keyLastPage"), QKeySequence(Qt::Key_End)), &QAction::triggered, this,
            [this] { GoToPage(FPages.Count() - 1); });
    connect(addKey(QStringLiteral("keyActualSize"), QKeySequence(Qt::CTRL | Qt::Key_0)), &QAction::triggered, this,
            [this] { SetZoom(1.0); });
    if (!FOptions.Buttons.testFlag(frx::pbZoom)) {
        connect(addKey(QStringLiteral("keyZoomIn"), QKeySequence(QKeySequence::ZoomIn)), &QAction::triggered, this,
                [this] { SetZoom(FView->ZoomStep(true)); });
        connect(addKey(QStringLiteral("keyZoomOut"), QKeySequence(QKeySequence::ZoomOut)), &QAction::triggered,
                this, [this] { SetZoom(FView->ZoomStep(false)); });
    }
}

void TfrxPreviewForm::refreshPages() {
    FView->SetPages(&FPages);
    if (FPageBox) FPageBox->setRange(1, qMax(1, FPages.Count()));
    fillOutline();
    FThumbnails->clear();
    for (int i = 0; i < FPages.Count(); ++i) {
        // Small enough for the panel's icon size, drawn with the page's own code.
        const PreparedPage& page = FPages.Page(i);
        const QSize box = FThumbnails->iconSize();
        const double dpi = page.Width > 0 && page.Height > 0
                               ? qMin(box.width() / (page.Width / 25.4), box.height() / (page.Height / 25.4))
                               : 12.0;
        const QImage image = RenderPageImage(page, dpi, RenderTarget::Screen);
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString::number(i + 1));
        item->setToolTip(QStringLiteral("第 %1 页").arg(i + 1));
        FThumbnails->addItem(item);
    }
}

void TfrxPreviewForm::fillOutline() {
    FOutline->clear();
    for (int i = 0; i < FPages.Count(); ++i) {
        auto* item = new QTreeWidgetItem(FOutline, {QStringLiteral("第 %1 页").arg(i + 1)});
        item->setData(0, Qt::UserRole, i);
    }
}

void TfrxPreviewForm::pageChanged(int index) {
    if (FPageBox) FPageBox->setValue(index + 1);
    if (FThumbnails->currentRow() != index) {
        const QSignalBlocker block(FThumbnails);
        FThumbnails->setCurrentRow(index);
    }
    FStatus->setText(QStringLiteral("第 %1 页，共 %2 页").arg(index + 1).arg(FPages.Count()));
}

double TfrxPreviewForm::Zoom() const { return FView->Zoom(); }

void TfrxPreviewForm::SetZoom(double zoom) { FView->SetZoom(zoom); }
void TfrxPreviewForm::FitPageWidth() { FView->SetFit(PreviewPagesView::Fit::PageWidth); }
void TfrxPreviewForm::FitWholePage() { FView->SetFit(PreviewPagesView::Fit::WholePage); }

QString TfrxPreviewForm::ZoomText() const { return FZoomBox ? FZoomBox->currentText() : QString(); }

void TfrxPreviewForm::showZoom(double zoom) {
    if (!FZoomBox) return;
    const QSignalBlocker block(FZoomBox);
    // The box names the zoom the pages are drawn at, fitted ones included.
    const int index = FZoomBox->findText(percentOf(zoom));
    if (index >= 0) FZoomBox->setCurrentIndex(index);
    FZoomBox->setEditText(percentOf(zoom));
}

void TfrxPreviewForm::GoToPage(int index) { FView->ShowPage(index); }

bool TfrxPreviewForm::PrintReport() {
    if (!FReport) return false;
    bool printed = false;
    guarded([&] { printed = PrintPreparedReport(*FReport, FPages, FReport->PrintOptions, this); });
    return printed;
}

bool TfrxPreviewForm::Find(const QString& text) {
    if (text.isEmpty() || FPages.Count() == 0) return false;
    // From the object after the last one found, through every page once.
    int page = qBound(0, FFoundObject >= 0 ? FFoundPage : FView->CurrentPage(), FPages.Count() - 1);
    int object = FFoundObject + 1;
    for (int visited = 0; visited <= FPages.Count(); ++visited) {
        const std::vector<PreparedObject>& objects = FPages.Page(page).Objects;
        for (; object < int(objects.size()); ++object) {
            const PreparedObject& o = objects[std::size_t(object)];
            if (o.Kind != PreparedKind::Text || !o.Text.contains(text, Qt::CaseInsensitive)) continue;
            FFoundPage = page;
            FFoundObject = object;
            GoToPage(page);
            FView->Highlight(page, o.Rect);
            return true;
        }
        page = (page + 1) % FPages.Count();
        object = 0;
    }
    FFoundObject = -1;
    FView->Highlight(-1, QRectF());
    return false;
}

bool TfrxPreviewForm::ExportPdf(const QString& fileName) {
    return guarded([&] { ExportToPdf(FPages, fileName, FReport ? PrintJobTitle(*FReport) : QString()); });
}

bool TfrxPreviewForm::EditReport() {
    if (!FReport || !FOptions.AllowEdit) return false;
    bool kept = false;
    guarded([&] {
        kept = DesignReportInPreview(*FReport, this);
        if (!kept) return;
        // The designer and the preparation (dialog pages, boxes) run the
        // event loop; the report may have gone meanwhile.
        StillOpen(FReport).PrepareReport(true);
        FPages = StillOpen(FReport).PreviewPages();
        refreshPages();
        pageChanged(FView->CurrentPage());
    });
    return kept;
}

void TfrxPreviewForm::saveAsPdf() {
    const QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("保存"), QString(),
                                                          QStringLiteral("PDF 文件 (*.pdf)"));
    if (!fileName.isEmpty()) ExportPdf(fileName);
}

void TfrxPreviewForm::exportPng() {
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("导出"));
    if (folder.isEmpty()) return;
    guarded([&] { ExportToPng(FPages, folder, FReport ? PrintJobTitle(*FReport) : QStringLiteral("报表")); });
}

void TfrxPreviewForm::pageSetup() {
    if (!FReport || FPages.Count() == 0) return;
    QPrinter printer;
    printer.setPageLayout(PageLayoutOf(FPages.Page(FView->CurrentPage())));
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The report's pages take the paper and prepare again. The dialog and the
    // preparation run the event loop: the report may have gone meanwhile.
    const QPageLayout layout = printer.pageLayout();
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    guarded([&] {
        for (TfrxReportPage* page : StillOpen(FReport).AllObjectsOf<TfrxReportPage>()) {
            page->SetPaperSize(TfrxReportPage::kCustomPaper);
            page->SetOrientation(landscape ? frx::poLandscape : frx::poPortrait);
            page->PaperWidth = landscape ? size.height() : size.width();
            page->PaperHeight = landscape ? size.width() : size.height();
            page->LeftMargin = margins.left();
            page->RightMargin = margins.right();
            page->TopMargin = margins.top();
            page->BottomMargin = margins.bottom();
        }
        FReport->PrepareReport(true);
        FPages = StillOpen(FReport).PreviewPages();
        refreshPages();
    });
}

} // namespace jx::engine
