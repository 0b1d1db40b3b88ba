#include "report/engine/output/TfrxPreviewForm.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/designer/DesignerFormPreviewDesigner.h"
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
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace jx::engine {

namespace {

constexpr double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};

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
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("toolbar"));
    FToolBar->setToolButtonStyle(FOptions.ShowCaptions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    layout->addWidget(FToolBar);

    auto* splitter = new QSplitter(this);
    FOutline = new QTreeWidget(splitter);
    FOutline->setObjectName(QStringLiteral("outline"));
    FOutline->setHeaderHidden(true);
    FThumbnails = new QListWidget(splitter);
    FThumbnails->setObjectName(QStringLiteral("thumbnails"));
    FThumbnails->setViewMode(QListView::IconMode);
    FThumbnails->setFlow(QListView::TopToBottom);
    FThumbnails->setIconSize(QSize(90, 120));
    FView = new PreviewPagesView(splitter);
    splitter->setStretchFactor(2, 1);
    layout->addWidget(splitter, 1);
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("status"));
    layout->addWidget(FStatus);

    FOutline->setVisible(FOptions.OutlineVisible);
    FThumbnails->setVisible(FOptions.ThumbnailVisible);
    connect(FView, &PreviewPagesView::CurrentPageChanged, this, [this](int index) { pageChanged(index); });
    connect(FOutline, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { GoToPage(item->data(0, Qt::UserRole).toInt()); });
    connect(FThumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) GoToPage(row);
    });

    buildToolBar();
    refreshPages();
    switch (FOptions.ZoomMode) {
    case frx::zmWholePage:
    case frx::zmManyPages: FView->SetZoom(FView->WholePageZoom()); break;
    case frx::zmPageWidth: FView->SetZoom(FView->PageWidthZoom()); break;
    case frx::zmDefault: FView->SetZoom(FOptions.Zoom > 0 ? FOptions.Zoom : 1.0); break;
    }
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

QAction* TfrxPreviewForm::addCommand(const QString& name, const QString& text, int standardIcon) {
    QAction* action = FToolBar->addAction(style()->standardIcon(QStyle::StandardPixmap(standardIcon)), text);
    action->setObjectName(name);
    action->setToolTip(text);
    return action;
}

void TfrxPreviewForm::buildToolBar() {
    const frx::TfrxPreviewButtons buttons = FOptions.Buttons;
    if (buttons.testFlag(frx::pbPrint)) {
        connect(addCommand(QStringLiteral("actPrint"), QStringLiteral("打印"), QStyle::SP_DialogOkButton),
                &QAction::triggered, this, [this] { PrintReport(); });
    }
    if (buttons.testFlag(frx::pbLoad)) {
        QAction* load = addCommand(QStringLiteral("actLoad"), QStringLiteral("打开"), QStyle::SP_DialogOpenButton);
        load->setEnabled(false); // prepared reports are not kept in files of their own
    }
    if (buttons.testFlag(frx::pbSave)) {
        connect(addCommand(QStringLiteral("actSave"), QStringLiteral("保存"), QStyle::SP_DialogSaveButton),
                &QAction::triggered, this, [this] { saveAsPdf(); });
    }
    if (buttons.testFlag(frx::pbExport)) {
        QAction* exportAction = addCommand(QStringLiteral("actExport"), QStringLiteral("导出"), QStyle::SP_FileIcon);
        auto* menu = new QMenu(this);
        connect(menu->addAction(QStringLiteral("PDF 文件")), &QAction::triggered, this, [this] { saveAsPdf(); });
        connect(menu->addAction(QStringLiteral("PNG 图片")), &QAction::triggered, this, [this] { exportPng(); });
        exportAction->setMenu(menu);
        connect(exportAction, &QAction::triggered, this, [this] { saveAsPdf(); });
    }
    if (buttons.testFlag(frx::pbExportQuick)) {
        connect(addCommand(QStringLiteral("actExportQuick"), QStringLiteral("快速导出"), QStyle::SP_DriveFDIcon),
                &QAction::triggered, this, [this] { saveAsPdf(); });
    }
    if (buttons.testFlag(frx::pbZoom)) {
        FToolBar->addSeparator();
        connect(addCommand(QStringLiteral("actZoomOut"), QStringLiteral("缩小"), QStyle::SP_ArrowDown),
                &QAction::triggered, this, [this] {
                    double next = kZoomSteps[0];
                    for (double z : kZoomSteps)
                        if (z < Zoom() - 1e-6) next = z;
                    SetZoom(next);
                });
        FZoomBox = new QComboBox(FToolBar);
        FZoomBox->setObjectName(QStringLiteral("cbZoom"));
        for (double z : kZoomSteps) FZoomBox->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
        FZoomBox->addItem(QStringLiteral("页宽"), -1.0);
        FZoomBox->addItem(QStringLiteral("整页"), -2.0);
        FToolBar->addWidget(FZoomBox);
        connect(FZoomBox, &QComboBox::activated, this, [this](int index) {
            const double z = FZoomBox->itemData(index).toDouble();
            SetZoom(z == -1.0 ? FView->PageWidthZoom() : z == -2.0 ? FView->WholePageZoom() : z);
        });
        connect(addCommand(QStringLiteral("actZoomIn"), QStringLiteral("放大"), QStyle::SP_ArrowUp),
                &QAction::triggered, this, [this] {
                    double next = kZoomSteps[std::size(kZoomSteps) - 1];
                    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
                        if (*it > Zoom() + 1e-6) next = *it;
                    SetZoom(next);
                });
    }
    if (buttons.testFlag(frx::pbFind)) {
        FToolBar->addSeparator();
        FFindText = new QLineEdit(FToolBar);
        FFindText->setObjectName(QStringLiteral("edFind"));
        FFindText->setPlaceholderText(QStringLiteral("查找"));
        FFindText->setMaximumWidth(160);
        FToolBar->addWidget(FFindText);
        QAction* find = addCommand(QStringLiteral("actFind"), QStringLiteral("查找"), QStyle::SP_FileDialogContentsView);
        auto run = [this] {
            FStatus->setText(Find(FFindText->text()) ? QString() : QStringLiteral("找不到“%1”").arg(FFindText->text()));
        };
        connect(find, &QAction::triggered, this, run);
        connect(FFindText, &QLineEdit::returnPressed, this, run);
    }
    if (buttons.testFlag(frx::pbOutline)) {
        QAction* outline = addCommand(QStringLiteral("actOutline"), QStringLiteral("大纲"), QStyle::SP_FileDialogListView);
        outline->setCheckable(true);
        outline->setChecked(FOptions.OutlineVisible);
        connect(outline, &QAction::toggled, FOutline, &QWidget::setVisible);
    }
    if (buttons.testFlag(frx::pbPageSetup)) {
        connect(addCommand(QStringLiteral("actPageSetup"), QStringLiteral("页面设置"), QStyle::SP_FileDialogDetailedView),
                &QAction::triggered, this, [this] { pageSetup(); });
    }
    if (buttons.testFlag(frx::pbTools)) {
        QAction* tools = addCommand(QStringLiteral("actTools"), QStringLiteral("工具"), QStyle::SP_ComputerIcon);
        auto* menu = new QMenu(this);
        QAction* thumbnails = menu->addAction(QStringLiteral("缩略图"));
        thumbnails->setObjectName(QStringLiteral("actThumbnails"));
        thumbnails->setCheckable(true);
        thumbnails->setChecked(FOptions.ThumbnailVisible);
        connect(thumbnails, &QAction::toggled, FThumbnails, &QWidget::setVisible);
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
        FEdit = addCommand(QStringLiteral("actEdit"), QStringLiteral("编辑"), QStyle::SP_FileDialogStart);
        // A preview opened from a designer leaves editing to that designer.
        FEdit->setEnabled(FOptions.AllowEdit && FReport && !FReport->Designer());
        connect(FEdit, &QAction::triggered, this, [this] { EditReport(); });
    }
    if (buttons.testFlag(frx::pbNavigator)) {
        FToolBar->addSeparator();
        connect(addCommand(QStringLiteral("actFirst"), QStringLiteral("首页"), QStyle::SP_MediaSkipBackward),
                &QAction::triggered, this, [this] { GoToPage(0); });
        connect(addCommand(QStringLiteral("actPrior"), QStringLiteral("上一页"), QStyle::SP_MediaSeekBackward),
                &QAction::triggered, this, [this] { GoToPage(FView->CurrentPage() - 1); });
        FPageBox = new QSpinBox(FToolBar);
        FPageBox->setObjectName(QStringLiteral("edPage"));
        FToolBar->addWidget(FPageBox);
        connect(FPageBox, &QSpinBox::editingFinished, this, [this] { GoToPage(FPageBox->value() - 1); });
        connect(addCommand(QStringLiteral("actNext"), QStringLiteral("下一页"), QStyle::SP_MediaSeekForward),
                &QAction::triggered, this, [this] { GoToPage(FView->CurrentPage() + 1); });
        connect(addCommand(QStringLiteral("actLast"), QStringLiteral("末页"), QStyle::SP_MediaSkipForward),
                &QAction::triggered, this, [this] { GoToPage(FPages.Count() - 1); });
    }
    if (!buttons.testFlag(frx::pbNoClose)) {
        FToolBar->addSeparator();
        connect(addCommand(QStringLiteral("actClose"), QStringLiteral("关闭"), QStyle::SP_DialogCloseButton),
                &QAction::triggered, this, &QDialog::reject);
    }
}

void TfrxPreviewForm::refreshPages() {
    FView->SetPages(&FPages);
    if (FPageBox) FPageBox->setRange(1, qMax(1, FPages.Count()));
    fillOutline();
    FThumbnails->clear();
    for (int i = 0; i < FPages.Count(); ++i) {
        const QImage image = RenderPageImage(FPages.Page(i), 12, RenderTarget::Screen);
        FThumbnails->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString::number(i + 1)));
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
    FStatus->setText(QStringLiteral("第 %1 页，共 %2 页").arg(index + 1).arg(FPages.Count()));
}

double TfrxPreviewForm::Zoom() const { return FView->Zoom(); }

void TfrxPreviewForm::SetZoom(double zoom) {
    FView->SetZoom(zoom);
    if (FZoomBox) {
        const int index = FZoomBox->findData(FView->Zoom());
        if (index >= 0) FZoomBox->setCurrentIndex(index);
        else FZoomBox->setEditText(QStringLiteral("%1%").arg(qRound(FView->Zoom() * 100)));
    }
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
        if (!kept || !FReport) return;
        FReport->PrepareReport(true);
        FPages = FReport->PreviewPages();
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
    // The report's pages take the paper and prepare again.
    const QPageLayout layout = printer.pageLayout();
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    for (TfrxReportPage* page : FReport->AllObjectsOf<TfrxReportPage>()) {
        page->SetPaperSize(TfrxReportPage::kCustomPaper);
        page->SetOrientation(landscape ? frx::poLandscape : frx::poPortrait);
        page->PaperWidth = landscape ? size.height() : size.width();
        page->PaperHeight = landscape ? size.width() : size.height();
        page->LeftMargin = margins.left();
        page->RightMargin = margins.right();
        page->TopMargin = margins.top();
        page->BottomMargin = margins.bottom();
    }
    guarded([&] {
        FReport->PrepareReport(true);
        FPages = FReport->PreviewPages();
        refreshPages();
    });
}

} // namespace jx::engine
