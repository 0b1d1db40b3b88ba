#include "report/engine/designer/TfrxDesignerForm.h"

#include "platform/core/Exception.h"
#include "platform/desktop/FileDialog.h"
#include "report/engine/ReportClosed.h"
#include "report/engine/TfrxDataPage.h"
#include "report/engine/TfrxDesigner.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/TfrxReportPage.h"
#include "report/engine/designer/CodeWindow.h"
#include "report/engine/designer/DataTree.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/DesignerFormActionLink.h"
#include "report/engine/designer/DesignerObjectToolBar.h"
#include "report/engine/designer/DesignerTexts.h"
#include "report/engine/designer/DesignerWorkspace.h"
#include "report/engine/designer/ObjectInspector.h"
#include "report/engine/designer/ObjectTree.h"
#include "report/engine/designer/PageSettingsDialog.h"
#include "report/engine/TfrxView.h"
#include "report/engine/icons/ThemeIcon.h"
#include "report/engine/output/TfrxPreviewForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QSignalBlocker>
#include <QCloseEvent>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QUndoStack>
#include <utility>

namespace jx::engine {

namespace {

constexpr int kMaxRecentFiles = 8;
constexpr int kDockWidth = 230;    // the dock column, pixels
constexpr int kLayoutVersion = 1;  // of the saved dock and tool bar layout

TfrxDesignerRestrictions currentRestrictions() {
    const TfrxDesigner* designer = TfrxDesigner::global();
    return designer ? designer->Restrictions : TfrxDesignerRestrictions();
}

// "a.xml" -> "a.rpt", "a" -> "a.rpt"; dots in folder names are no extension.
QString withTemplateExtension(const QString& fileName) {
    const qsizetype slash = qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? fileName.left(dot) : fileName;
    return stem + kTemplateFileExtension;
}

} // namespace

struct TfrxDesignerForm::Impl {
    QPointer<TfrxReport> report;
    std::unique_ptr<DesignerDocument> document;
    DesignerWorkspace* workspace = nullptr;
    ObjectInspector* inspector = nullptr;
    ObjectTree* tree = nullptr;
    DataTree* dataTree = nullptr;
    CodeWindow* code = nullptr;
    QLabel* modifiedLabel = nullptr;
    QString openDialogFilter;
    QStringList recentFiles;
    QList<QAction*> recentItems;
    QPointer<QEventLoop> modalLoop;
    bool loadingScript = false;
    QString cleanScript;  // the script when the report was last unmodified
    bool shown = false;   // only a layout the user saw is kept
};

TfrxDesignerForm::TfrxDesignerForm(TfrxReport& report, bool previewDesigner, QWidget* parent)
    : QMainWindow(parent), FPreviewDesigner(previewDesigner), FImpl(std::make_unique<Impl>()) {
    setObjectName(QStringLiteral("frxDesignerForm"));
    FImpl->report = &report;
    FImpl->document = std::make_unique<DesignerDocument>(report);
    FImpl->workspace = new DesignerWorkspace(*FImpl->document, this);
    FImpl->code = new CodeWindow(this);
    CentreTabs = new QTabWidget(this);
    CentreTabs->setObjectName(QStringLiteral("CentreTabs"));
    CentreTabs->setTabPosition(QTabWidget::South);
    CentreTabs->addTab(FImpl->workspace, QString());
    CentreTabs->addTab(FImpl->code, QString());
    setCentralWidget(CentreTabs);

    buildDocks();
    buildCommands();
    buildFileMenu();
    buildOtherMenus();
    buildToolBars();
    FImpl->modifiedLabel = new QLabel(this);
    statusBar()->addPermanentWidget(FImpl->modifiedLabel);

    // A double-click opens the object's own dialog editor: a memo's text, a
    // server query's SQL, a picture.
    connect(FImpl->workspace, &DesignerWorkspace::objectEditRequested, this, [this](TfrxComponent* object) {
        if (!object) return;
        FImpl->document->SelectOne(object);
        for (const char* name : {"Text", "SQL", "Picture"}) {
            if (object->metaObject()->indexOfProperty(name) >= 0) {
                FImpl->inspector->EditProperty(QLatin1String(name));
                return;
            }
        }
    });

    DesignerDocument& document = *FImpl->document;
    connect(&document, &DesignerDocument::selectionChanged, this, [this] { UpdateEditCommands(); });
    connect(&document, &DesignerDocument::currentPageChanged, this, [this] { UpdateEditCommands(); });
    connect(&document, &DesignerDocument::reportReloaded, this, [this] { UpdateEditCommands(); });
    connect(&document, &DesignerDocument::reportChanged, this, [this] {
        // Undo and redo may bring another script back.
        if (FImpl->report && FImpl->code->ScriptText() != FImpl->report->ScriptText) {
            FImpl->loadingScript = true;
            FImpl->code->SetScriptText(FImpl->report->ScriptText);
            FImpl->loadingScript = false;
        }
        UpdateEditCommands();
    });
    connect(&document, &DesignerDocument::modifiedChanged, this, [this](bool modified) {
        // Script typing is no step of the history: undoing back to the
        // unmodified state leaves a changed script modified.
        if (!modified && FImpl->report && FImpl->report->ScriptText != FImpl->cleanScript) {
            FImpl->document->SetModified(true);
            return;
        }
        FImpl->modifiedLabel->setText(modified ? frxGet(u"dsModified") : QString());
    });
    connect(&document.UndoStack(), &QUndoStack::indexChanged, this, [this] { UpdateEditCommands(); });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateEditCommands(); });
    connect(FImpl->code, &CodeWindow::scriptEdited, this, [this] {
        // The report always holds the script as typed, so every snapshot of
        // the template carries it.
        if (FImpl->loadingScript || !FImpl->report) return;
        FImpl->report->ScriptText = FImpl->code->ScriptText();
        SetModified(true);
    });

    ApplyDesignerTexts();
    ApplyRestrictions();
    UpdateEditCommands();
    SetSchemeCaption();
    resize(1100, 760);
    // The docks and tool bars as the user left them in the last designer.
    RestoreLayout();
    report.SetDesigner(this);
}

TfrxDesignerForm::~TfrxDesignerForm() {
    if (FImpl->modalLoop) FImpl->modalLoop->quit();
    if (FImpl->shown) SaveLayout();
    releaseReport();
}

void TfrxDesignerForm::ReportGoing() {
    if (FImpl->shown) SaveLayout();
    FImpl->shown = false;
    // A report closed under an action stays whole until the action has
    // unwound, after this modal window has gone: a dialog, box or file dialog
    // of the window may still run, and the code after it uses the views, so
    // they go with the window (see ReportStillOpen).
    if (!FImpl->modalLoop || !ReportGone()) releaseReport();
    close();  // nothing to ask about any more; ends a modal loop
}

bool TfrxDesignerForm::ReportGone() const { return !FImpl->report || FImpl->report->Closed(); }

bool TfrxDesignerForm::ReportStillOpen() {
    if (!ReportGone()) return true;
    ShowError(jx::engine::ReportClosed().message());
    return false;
}

void TfrxDesignerForm::releaseReport() {
    if (!FImpl->document) return;
    // Nothing of the window listens while it goes, and the views go before
    // the document they show.
    QApplication::clipboard()->disconnect(this);
    FImpl->document->disconnect(this);
    FImpl->document->UndoStack().disconnect(this);
    delete ObjectsTB;
    delete ObjectTreeDock;
    delete InspectorDock;
    delete DataTreeDock;
    delete CentreTabs;
    ObjectsTB = nullptr;
    ObjectTreeDock = InspectorDock = DataTreeDock = nullptr;
    CentreTabs = nullptr;
    FImpl->workspace = nullptr;
    FImpl->code = nullptr;
    FImpl->inspector = nullptr;
    FImpl->tree = nullptr;
    FImpl->dataTree = nullptr;
    // The report keeps the Modified flag that closing left, whatever the
    // document's history does as it goes.
    const bool modified = FImpl->report && FImpl->report->Modified;
    FImpl->document.reset();
    if (FImpl->report) {
        FImpl->report->Modified = modified;
        if (FImpl->report->Designer() == this) FImpl->report->SetDesigner(nullptr);
    }
    FImpl->report = nullptr;
}

// --- construction ------------------------------------------------------------

void TfrxDesignerForm::buildDocks() {
    FImpl->tree = new ObjectTree(*FImpl->document, this);
    FImpl->inspector = new ObjectInspector(*FImpl->document, this, this);
    FImpl->dataTree = new DataTree(*FImpl->report, this);
    auto dock = [this](QWidget* content, const char* name, Qt::DockWidgetArea area) {
        auto* d = new QDockWidget(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setWidget(content);
        addDockWidget(area, d);
        return d;
    };
    // One narrow column on the right leaves the surface most of the window:
    // the object and data trees as tabs above the inspector.
    ObjectTreeDock = dock(FImpl->tree, "ObjectTreeDock", Qt::RightDockWidgetArea);
    InspectorDock = dock(FImpl->inspector, "InspectorDock", Qt::RightDockWidgetArea);
    DataTreeDock = dock(FImpl->dataTree, "DataTreeDock", Qt::RightDockWidgetArea);
    splitDockWidget(ObjectTreeDock, InspectorDock, Qt::Vertical);
    tabifyDockWidget(ObjectTreeDock, DataTreeDock);
    ObjectTreeDock->raise();
    for (QDockWidget* d : {ObjectTreeDock, InspectorDock, DataTreeDock}) d->widget()->setMinimumWidth(160);
    resizeDocks({ObjectTreeDock, InspectorDock}, {kDockWidth, kDockWidth}, Qt::Horizontal);
    resizeDocks({ObjectTreeDock, InspectorDock}, {260, 420}, Qt::Vertical);
}

void TfrxDesignerForm::buildCommands() {
    auto command = [this](const char* name, const char* icon, const QKeySequence& shortcut, auto&& run) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        if (icon) action->setIcon(themeIcon(QString::fromLatin1(icon)));
        action->setShortcut(shortcut);
        // Commands live on the window, so their shortcuts work whether or not
        // a menu item or button shows them.
        addAction(action);
        // A failing command is shown; nothing is thrown out of the event loop.
        connect(action, &QAction::triggered, this, [this, run = std::forward<decltype(run)>(run)] {
            try {
                run();
            } catch (const std::exception& e) {
                ShowError(jx::messageOf(e));
            }
        });
        return action;
    };
    constexpr const char* none = nullptr;
    NewItemCmd = command("NewItemCmd", none, {}, [] {});
    NewReportCmd = command("NewReportCmd", "document-new", {}, [this] { NewReportCmdExecute(); });
    NewPageCmd = command("NewPageCmd", "document-new", {}, [this] { NewPageCmdExecute(); });
    NewDialogCmd = command("NewDialogCmd", "document-new", {}, [this] { NewDialogCmdExecute(); });
    OpenCmd = command("OpenCmd", "document-open", QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        if (!currentRestrictions().testFlag(drDontLoadReport)) LoadFile(QString());
    });
    SaveCmd = command("SaveCmd", "document-save", QKeySequence(Qt::CTRL | Qt::Key_S),
                      [this] { SaveFile(false, true); });
    SaveAsCmd = command("SaveAsCmd", "document-save-as", {}, [this] { SaveFile(true, true); });
    PreviewCmd = command("PreviewCmd", "document-print-preview", QKeySequence(Qt::CTRL | Qt::Key_P),
                         [this] { PreviewCmdExecute(); });
    PageSettingsCmd = command("PageSettingsCmd", "document-page-setup", {}, [this] { PageSettingsCmdExecute(); });
    ExitCmd = command("ExitCmd", none, {}, [this] { close(); });
    UndoCmd = command("UndoCmd", "edit-undo", QKeySequence::Undo, [this] { FImpl->document->Undo(); });
    RedoCmd = command("RedoCmd", "edit-redo", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { FImpl->document->Redo(); });
    CutCmd = command("CutCmd", "edit-cut", QKeySequence::Cut, [this] { FImpl->document->CutSelection(); });
    CopyCmd = command("CopyCmd", "edit-copy", QKeySequence::Copy, [this] { FImpl->document->CopySelection(); });
    PasteCmd = command("PasteCmd", "edit-paste", QKeySequence::Paste, [this] { FImpl->document->Paste(); });
    DeleteCmd = command("DeleteCmd", "edit-delete", QKeySequence::Delete, [this] { FImpl->document->DeleteSelection(); });
    SelectAllCmd = command("SelectAllCmd", none, QKeySequence::SelectAll, [this] { SelectAllCmdExecute(); });

    // Lining up several selected objects; each is one undo step.
    using Alignment = DesignerDocument::Alignment;
    const struct {
        QAction** action;
        const char* name;
        const char* icon;
        const char* text;
        Alignment alignment;
    } aligns[] = {
        {&AlignLeftCmd, "AlignLeftCmd", "align-horizontal-left", "左对齐", Alignment::Left},
        {&AlignHCentreCmd, "AlignHCentreCmd", "align-horizontal-center", "水平居中对齐", Alignment::HorizontalCentre},
        {&AlignRightCmd, "AlignRightCmd", "align-horizontal-right", "右对齐", Alignment::Right},
        {&AlignTopCmd, "AlignTopCmd", "align-vertical-top", "顶端对齐", Alignment::Top},
        {&AlignVCentreCmd, "AlignVCentreCmd", "align-vertical-center", "垂直居中对齐", Alignment::VerticalCentre},
        {&AlignBottomCmd, "AlignBottomCmd", "align-vertical-bottom", "底端对齐", Alignment::Bottom},
        {&SameWidthCmd, "SameWidthCmd", "object-same-width", "相同宽度", Alignment::SameWidth},
        {&SameHeightCmd, "SameHeightCmd", "object-same-height", "相同高度", Alignment::SameHeight},
    };
    for (const auto& a : aligns) {
        const Alignment alignment = a.alignment;
        *a.action = command(a.name, a.icon, {}, [this, alignment] { FImpl->document->AlignSelection(alignment); });
        (*a.action)->setText(QString::fromUtf8(a.text));
    }
    SnapToGridCmd = command("SnapToGridCmd", "view-grid", {}, [this] {
        FImpl->workspace->SetSnapToGrid(SnapToGridCmd->isChecked());
    });
    SnapToGridCmd->setText(QStringLiteral("对齐到网格"));
    SnapToGridCmd->setCheckable(true);
    ZoomInCmd = command("ZoomInCmd", "zoom-in", QKeySequence::ZoomIn,
                        [this] { FImpl->workspace->SetZoom(FImpl->workspace->Zoom() * 1.25); });
    ZoomInCmd->setText(QStringLiteral("放大"));
    ZoomOutCmd = command("ZoomOutCmd", "zoom-out", QKeySequence::ZoomOut,
                         [this] { FImpl->workspace->SetZoom(FImpl->workspace->Zoom() * 0.8); });
    ZoomOutCmd->setText(QStringLiteral("缩小"));
    // The engine has no item gallery.
    NewItemCmd->setEnabled(false);
}

void TfrxDesignerForm::buildFileMenu() {
    FileMenu = menuBar()->addMenu(QString());
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    auto item = [this](QAction* command, const char* name) {
        QAction* mi = linkedItem(*command, LinkedItemKind::MenuItem, this, QString::fromLatin1(name));
        FileMenu->addAction(mi);
        return mi;
    };
    auto separator = [this](const char* name) {
        QAction* sep = FileMenu->addSeparator();
        sep->setObjectName(QString::fromLatin1(name));
        return sep;
    };
    NewMI = item(NewItemCmd, "NewMI");
    NewReportMI = item(NewReportCmd, "NewReportMI");
    NewPageMI = item(NewPageCmd, "NewPageMI");
    NewDialogMI = item(NewDialogCmd, "NewDialogMI");
    SepMI1 = separator("SepMI1");
    OpenMI = item(OpenCmd, "OpenMI");
    SaveMI = item(SaveCmd, "SaveMI");
    N4Menu = new QMenu(kImportExportMenu, this);
    N4Menu->setObjectName(QStringLiteral("N4Menu"));
    N4 = FileMenu->addMenu(N4Menu);
    N4->setObjectName(QStringLiteral("N4"));
    N5 = N4Menu->addAction(kImportReport);
    N5->setObjectName(QStringLiteral("N5"));
    N7 = N4Menu->addSeparator();
    N7->setObjectName(QStringLiteral("N7"));
    N6 = N4Menu->addAction(kExportReport);
    N6->setObjectName(QStringLiteral("N6"));
    connect(N5, &QAction::triggered, this, [this] { N5Click(); });
    connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    SaveAsMI = item(SaveAsCmd, "SaveAsMI");
    SepMI3 = separator("SepMI3");
    PreviewMI = item(PreviewCmd, "PreviewMI");
    PageSettingsMI = item(PageSettingsCmd, "PageSettingsMI");
    SepMI11 = separator("SepMI11");
    SepMI4 = separator("SepMI4");
    ExitMI = item(ExitCmd, "ExitMI");

    // New, Open and Save As are not offered: templates come from and go to
    // the server; files only through import and export.
    NewMI->setVisible(false);
    NewReportMI->setVisible(false);
    OpenMI->setVisible(false);
    SaveAsMI->setVisible(false);
    SepMI11->setVisible(false);  // shown while there are recent files
}

void TfrxDesignerForm::buildOtherMenus() {
    EditMenu = menuBar()->addMenu(QString());
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditMenu->addActions({UndoCmd, RedoCmd});
    EditMenu->addSeparator();
    EditMenu->addActions({CutCmd, CopyCmd, PasteCmd, DeleteCmd});
    EditMenu->addSeparator();
    EditMenu->addAction(SelectAllCmd);

    ViewMenu = menuBar()->addMenu(QString());
    ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
}

void TfrxDesignerForm::buildToolBars() {
    StandardTB = addToolBar(QString());
    StandardTB->setObjectName(QStringLiteral("StandardTB"));
    auto button = [this](QAction* command, const char* name) {
        QAction* b = linkedItem(*command, LinkedItemKind::ToolButton, this, QString::fromLatin1(name));
        StandardTB->addAction(b);
        return b;
    };
    NewB = button(NewReportCmd, "NewB");
    OpenB = button(OpenCmd, "OpenB");
    SaveB = button(SaveCmd, "SaveB");
    PreviewB = button(PreviewCmd, "PreviewB");
    NewB->setVisible(false);
    OpenB->setVisible(false);
    StandardTB->addSeparator();
    StandardTB->addActions({UndoCmd, RedoCmd});
    StandardTB->addSeparator();
    StandardTB->addActions({CutCmd, CopyCmd, PasteCmd, DeleteCmd});
    StandardTB->addSeparator();
    StandardTB->addActions({NewPageCmd, PageSettingsCmd});

    StandardTB->addSeparator();
    StandardTB->addActions({ZoomOutCmd, ZoomInCmd});
    ZoomBox = new QComboBox(StandardTB);
    ZoomBox->setObjectName(QStringLiteral("ZoomBox"));
    ZoomBox->setEditable(true);
    ZoomBox->setInsertPolicy(QComboBox::NoInsert);
    ZoomBox->setMinimumContentsLength(5);
    for (int percent : {50, 75, 100, 150, 200, 300, 400}) ZoomBox->addItem(QStringLiteral("%1%").arg(percent), percent);
    StandardTB->addWidget(ZoomBox);
    const auto takeZoom = [this](const QString& typed) {
        QString text = typed.trimmed();
        if (text.endsWith(QLatin1Char('%'))) text.chop(1);
        bool ok = false;
        const double percent = text.toDouble(&ok);
        if (ok && percent > 0) FImpl->workspace->SetZoom(percent / 100);
        ShowZoom();
    };
    connect(ZoomBox, &QComboBox::textActivated, this, takeZoom);
    connect(ZoomBox->lineEdit(), &QLineEdit::editingFinished, this, [this, takeZoom] { takeZoom(ZoomBox->currentText()); });
    connect(FImpl->workspace, &DesignerWorkspace::zoomChanged, this, [this] { ShowZoom(); });
    ShowZoom();

    AlignTB = addToolBar(QString());
    AlignTB->setObjectName(QStringLiteral("AlignTB"));
    AlignTB->addActions({AlignLeftCmd, AlignHCentreCmd, AlignRightCmd, AlignTopCmd, AlignVCentreCmd, AlignBottomCmd});
    AlignTB->addSeparator();
    AlignTB->addActions({SameWidthCmd, SameHeightCmd});
    AlignTB->addSeparator();
    AlignTB->addAction(SnapToGridCmd);

    ObjectsTB = new DesignerObjectToolBar(*FImpl->document, *FImpl->workspace, this);
    ObjectsTB->setObjectName(QStringLiteral("ObjectsTB"));
    addToolBar(Qt::LeftToolBarArea, ObjectsTB);

    ViewMenu->addAction(StandardTB->toggleViewAction());
    ViewMenu->addAction(AlignTB->toggleViewAction());
    ViewMenu->addAction(ObjectsTB->toggleViewAction());
    ViewMenu->addSeparator();
    ViewMenu->addActions(
        {ObjectTreeDock->toggleViewAction(), InspectorDock->toggleViewAction(), DataTreeDock->toggleViewAction()});
}

void TfrxDesignerForm::ApplyDesignerTexts() {
    const std::pair<QAction*, const char16_t*> commands[] = {
        {NewItemCmd, u"NewItemCmd"}, {NewReportCmd, u"NewReportCmd"}, {NewPageCmd, u"NewPageCmd"},
        {NewDialogCmd, u"NewDialogCmd"}, {OpenCmd, u"OpenCmd"}, {SaveCmd, u"SaveCmd"},
        {SaveAsCmd, u"SaveAsCmd"}, {PreviewCmd, u"PreviewCmd"}, {PageSettingsCmd, u"PageSettingsCmd"},
        {ExitCmd, u"ExitCmd"}, {UndoCmd, u"UndoCmd"}, {RedoCmd, u"RedoCmd"},
        {CutCmd, u"CutCmd"}, {CopyCmd, u"CopyCmd"}, {PasteCmd, u"PasteCmd"},
        {DeleteCmd, u"DeleteCmd"}, {SelectAllCmd, u"SelectAllCmd"}};
    for (const auto& [action, name] : commands) action->setText(frxGet(name));
    FileMenu->setTitle(frxGet(u"mnFile"));
    EditMenu->setTitle(frxGet(u"mnEdit"));
    ViewMenu->setTitle(frxGet(u"mnView"));
    N4Menu->setTitle(kImportExportMenu);
    N5->setText(kImportReport);
    N6->setText(kExportReport);
    StandardTB->setWindowTitle(frxGet(u"tbStandard"));
    ObjectsTB->setWindowTitle(frxGet(u"tbObjects"));
    AlignTB->setWindowTitle(QStringLiteral("对齐"));
    ObjectTreeDock->setWindowTitle(frxGet(u"dkObjectTree"));
    InspectorDock->setWindowTitle(frxGet(u"dkInspector"));
    DataTreeDock->setWindowTitle(frxGet(u"dkDataTree"));
    CentreTabs->setTabText(0, frxGet(u"tabDesign"));
    CentreTabs->setTabText(1, frxGet(u"tabCode"));
    FImpl->openDialogFilter = frxGet(u"dsRepFilter");
    // Templates are imported from ".rpt" files, also through the open command.
    FImpl->openDialogFilter = kTemplateFileFilter;
}

// --- public state --------------------------------------------------------------

TfrxReport& TfrxDesignerForm::Report() const { return *FImpl->report; }

void TfrxDesignerForm::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    FImpl->modalLoop = &loop;
    show();
    if (isVisible()) loop.exec();
    FImpl->modalLoop = nullptr;
}

void TfrxDesignerForm::UpdateDataTree() { FImpl->dataTree->UpdateItems(); }

void TfrxDesignerForm::ReloadReport() {
    TfrxReport& report = *FImpl->report;
    // A report without a template (a new one) gets the pages to design on.
    if (report.Pages().isEmpty()) {
        auto data = std::make_unique<TfrxDataPage>();
        data->SetParent(&report);
        data.release()->SetName(QStringLiteral("Data"));
        auto page = std::make_unique<TfrxReportPage>();
        page->SetParent(&report);
        page.release()->SetName(QStringLiteral("Page1"));
    }
    FImpl->document->ReloadReport();
    FImpl->loadingScript = true;
    FImpl->code->SetScriptText(report.ScriptText);
    FImpl->loadingScript = false;
    FImpl->tree->UpdateItems();
    FImpl->dataTree->UpdateItems();
    ApplyRestrictions();
    SetSchemeCaption();
    SetModified(false);
    UpdateEditCommands();
}

bool TfrxDesignerForm::Modified() const { return FImpl->document->Modified(); }
void TfrxDesignerForm::SetModified(bool modified) {
    if (!modified && FImpl->report) FImpl->cleanScript = FImpl->report->ScriptText;
    FImpl->document->SetModified(modified);
}
DesignerDocument& TfrxDesignerForm::Document() const { return *FImpl->document; }
DesignerWorkspace& TfrxDesignerForm::Workspace() const { return *FImpl->workspace; }
ObjectInspector& TfrxDesignerForm::Inspector() const { return *FImpl->inspector; }
ObjectTree& TfrxDesignerForm::Tree() const { return *FImpl->tree; }
DataTree& TfrxDesignerForm::DataTreeView() const { return *FImpl->dataTree; }
CodeWindow& TfrxDesignerForm::Code() const { return *FImpl->code; }
QString TfrxDesignerForm::OpenDialogFilter() const { return FImpl->openDialogFilter; }
QStringList TfrxDesignerForm::RecentFiles() const { return FImpl->recentFiles; }

// --- caption, question, restrictions ---------------------------------------------

void TfrxDesignerForm::SetSchemeCaption() {
    const TfrxDesigner* designer = TfrxDesigner::global();
    setWindowTitle(kSchemeCaptionPrefix + (designer ? designer->rptName : QString()));
}

jx::desktop::Answer TfrxDesignerForm::ConfirmSaveScheme() {
    const QString text = FPreviewDesigner ? frxGet(u"dsSavePreviewChanges") : kSaveSchemeQuestion;
    return jx::desktop::showMessageBox(text, frxGet(u"mbConfirm"), jx::desktop::Icon::Question,
                                       jx::desktop::Buttons::YesNoCancel);
}

void TfrxDesignerForm::ShowError(const QString& message) {
    jx::desktop::showMessageBox(message, frxGet(u"mbError"), jx::desktop::Icon::Error);
}

void TfrxDesignerForm::ApplyRestrictions() {
    const TfrxDesignerRestrictions r = currentRestrictions();
    NewPageCmd->setEnabled(!r.testFlag(drDontCreateReportPage));
    NewDialogCmd->setEnabled(!r.testFlag(drDontCreateDialogPage));
    OpenCmd->setEnabled(!r.testFlag(drDontLoadReport));
    SaveCmd->setEnabled(!r.testFlag(drDontSaveReport));
    SaveAsCmd->setEnabled(!r.testFlag(drDontSaveReport));
    PreviewCmd->setEnabled(!r.testFlag(drDontPreviewReport));
    PageSettingsCmd->setEnabled(!r.testFlag(drDontEditReportPage));
    ObjectsTB->setEnabled(!r.testFlag(drDontInsertObject));
    FImpl->code->Editor().setReadOnly(r.testFlag(drDontEditReportScript));
}

void TfrxDesignerForm::UpdateEditCommands() {
    const DesignerDocument& document = *FImpl->document;
    const bool selected = !document.Selection().isEmpty();
    UndoCmd->setEnabled(document.CanUndo());
    RedoCmd->setEnabled(document.CanRedo());
    CutCmd->setEnabled(selected);
    CopyCmd->setEnabled(selected);
    DeleteCmd->setEnabled(selected);
    PasteCmd->setEnabled(!currentRestrictions().testFlag(drDontInsertObject) && document.CanPaste());
    SelectAllCmd->setEnabled(document.CurrentPage() != nullptr);
    int views = 0;
    for (TfrxComponent* c : document.Selection()) views += qobject_cast<TfrxView*>(c) ? 1 : 0;
    for (QAction* align : AlignTB->actions())
        if (align != SnapToGridCmd && !align->isSeparator()) align->setEnabled(views >= 2);
}

void TfrxDesignerForm::ShowZoom() {
    const QSignalBlocker block(ZoomBox);
    ZoomBox->setEditText(QStringLiteral("%1%").arg(qRound(FImpl->workspace->Zoom() * 100)));
}

QString TfrxDesignerForm::LayoutSettingsKey() { return QStringLiteral("Designer/State"); }

void TfrxDesignerForm::SaveLayout() const {
    QSettings settings;
    settings.setValue(LayoutSettingsKey(), saveState(kLayoutVersion));
}

bool TfrxDesignerForm::RestoreLayout() {
    const QSettings settings;
    const QByteArray state = settings.value(LayoutSettingsKey()).toByteArray();
    return !state.isEmpty() && restoreState(state, kLayoutVersion);
}

void TfrxDesignerForm::TakeScript() {
    if (FImpl->report) FImpl->report->ScriptText = FImpl->code->ScriptText();
}

// --- closing -------------------------------------------------------------------

bool TfrxDesignerForm::SaveThroughEvent() {
    TfrxDesigner* designer = TfrxDesigner::global();
    if (!designer || !designer->OnSaveReport) {
        // Nothing takes the template: it can only go to a file.
        return SaveFile(false, false);
    }
    try {
        return designer->OnSaveReport(FImpl->report.data(), false);
    } catch (const std::exception& e) {
        ShowError(jx::messageOf(e));
        return false;
    }
}

bool TfrxDesignerForm::FormCloseQuery() {
    FImpl->inspector->CancelEdit();
    // The designer runs no scripts of its own, so no debugger can hold it open.
    TakeScript();
    const TfrxDesigner* designer = TfrxDesigner::global();
    if ((designer && !designer->CloseQuery) || !Modified() ||
        currentRestrictions().testFlag(drDontSaveReport))
        return true;

    const jx::desktop::Answer answer = ConfirmSaveScheme();
    // Closed meanwhile: the window has closed already, and nothing is kept.
    if (ReportGone()) {
        if (answer == jx::desktop::Answer::Yes) ShowError(jx::engine::ReportClosed().message());
        return true;
    }
    if (FPreviewDesigner) {
        if (answer == jx::desktop::Answer::No) SetModified(false);
    } else {
        // A save that the report's closing cut short closes the window anyway.
        if (answer == jx::desktop::Answer::Yes && !SaveThroughEvent()) return ReportGone();
        SetModified(answer != jx::desktop::Answer::No);
    }
    return answer != jx::desktop::Answer::Cancel;
}

void TfrxDesignerForm::closeEvent(QCloseEvent* event) {
    if (ReportGone()) {
        event->accept();
        return;
    }
    event->setAccepted(FormCloseQuery());
}

void TfrxDesignerForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    FImpl->shown = true;
    if (event->spontaneous()) return;  // restored from the task bar: nothing new
    ApplyDesignerTexts();
    ReloadReport();
}

void TfrxDesignerForm::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (!event->spontaneous() && FImpl->shown) SaveLayout();
    if (!event->spontaneous() && FImpl->modalLoop) FImpl->modalLoop->quit();
}

// --- files -----------------------------------------------------------------------

bool TfrxDesignerForm::SaveFile(bool saveAs, bool useSaveEvent) {
    TfrxReport& report = *FImpl->report;
    TakeScript();
    TfrxDesigner* designer = TfrxDesigner::global();
    bool saved = false;
    if (useSaveEvent && designer && designer->OnSaveReport) {
        try {
            saved = designer->OnSaveReport(&report, saveAs);
        } catch (const std::exception& e) {
            ShowError(jx::messageOf(e));
        }
    } else {
        QString fileName = report.FileName;
        if (saveAs || fileName.isEmpty()) {
            jx::desktop::FileDialogRequest request;
            request.mode = jx::desktop::FileDialogMode::Save;
            request.caption = frxGet(u"dsSaveTitle");
            request.filter = frxGet(u"dsRepFilter");
            request.directory = designer ? designer->SaveDir : QString();
            request.fileName = fileName.isEmpty() ? report.Name() : QFileInfo(fileName).fileName();
            const jx::desktop::FileDialogResult chosen = jx::desktop::showFileDialog(request, this);
            if (!chosen.accepted || chosen.fileName.isEmpty() || !ReportStillOpen()) return false;
            fileName = chosen.fileName;
            if (chosen.filterIndex == 1 && QFileInfo(fileName).suffix().isEmpty())
                fileName += QStringLiteral(".fr3");
        }
        try {
            report.SaveToFile(fileName);
            saved = true;
            AddRecentFile(fileName);
        } catch (const std::exception& e) {
            ShowError(jx::messageOf(e));
        }
    }
    if (saved) SetModified(false);
    SetSchemeCaption();
    return saved;
}

bool TfrxDesignerForm::LoadFile(const QString& name) {
    QString fileName = name;
    if (fileName.isEmpty()) {
        const TfrxDesigner* designer = TfrxDesigner::global();
        jx::desktop::FileDialogRequest request;
        request.mode = jx::desktop::FileDialogMode::Open;
        request.caption = frxGet(u"dsOpenTitle");
        request.filter = FImpl->openDialogFilter;
        request.directory = designer ? designer->OpenDir : QString();
        const jx::desktop::FileDialogResult chosen = jx::desktop::showFileDialog(request, this);
        if (!chosen.accepted || chosen.fileName.isEmpty() || !ReportStillOpen()) return false;
        fileName = chosen.fileName;
    }
    if (Modified()) {
        const jx::desktop::Answer answer = ConfirmSaveScheme();
        if (answer == jx::desktop::Answer::Cancel || !ReportStillOpen()) return false;
        // Changes the user wants kept are never loaded over unsaved.
        if (answer == jx::desktop::Answer::Yes && !SaveFile(false, false)) return false;
    }

    TfrxReport& report = *FImpl->report;
    QString failure;
    if (!QFileInfo(fileName).isFile()) {
        report.NewReport();
        failure = frxGet(u"dsCantLoad");
    } else {
        try {
            report.LoadFromFile(fileName);
        } catch (const std::exception& e) {
            failure = jx::messageOf(e);  // the engine left an empty report
        }
    }
    if (!failure.isEmpty()) report.FileName.clear();  // a later save must not overwrite the file
    ReloadReport();
    if (!failure.isEmpty()) ShowError(failure);
    else AddRecentFile(fileName);
    return true;
}

void TfrxDesignerForm::AddRecentFile(const QString& fileName) {
    const QString path = QFileInfo(fileName).absoluteFilePath();
    FImpl->recentFiles.removeAll(path);
    FImpl->recentFiles.prepend(path);
    while (FImpl->recentFiles.size() > kMaxRecentFiles) FImpl->recentFiles.removeLast();

    qDeleteAll(FImpl->recentItems);
    FImpl->recentItems.clear();
    for (const QString& file : std::as_const(FImpl->recentFiles)) {
        auto* item = new QAction(file, this);
        item->setObjectName(QStringLiteral("RecentFileMI"));
        connect(item, &QAction::triggered, this, [this, file] {
            if (!currentRestrictions().testFlag(drDontLoadReport)) LoadFile(file);
        });
        FileMenu->insertAction(SepMI4, item);
        FImpl->recentItems.push_back(item);
    }
    SepMI11->setVisible(!FImpl->recentFiles.isEmpty());
}

void TfrxDesignerForm::N5Click() {
    if (currentRestrictions().testFlag(drDontLoadReport)) return;
    LoadFile(QString());
}

void TfrxDesignerForm::N6Click() {
    TfrxReport& report = *FImpl->report;
    TakeScript();
    jx::desktop::FileDialogRequest request;
    request.mode = jx::desktop::FileDialogMode::Save;
    request.caption = kExportReport;
    request.filter = kTemplateFileFilter;
    request.fileName = report.Name();
    request.filterIndex = 1;
    const jx::desktop::FileDialogResult chosen = jx::desktop::showFileDialog(request, this);
    if (!chosen.accepted || chosen.fileName.isEmpty() || chosen.filterIndex != 1 || !ReportStillOpen()) return;
    const QString fileName = withTemplateExtension(chosen.fileName);
    // The report's own file name and state stay: exporting is no save.
    const QString ownFileName = report.FileName;
    try {
        report.SaveToFile(fileName);
    } catch (const std::exception& e) {
        ShowError(jx::messageOf(e));
    }
    report.FileName = ownFileName;
}

// --- other commands -------------------------------------------------------------

void TfrxDesignerForm::NewReportCmdExecute() {
    if (Modified()) {
        const jx::desktop::Answer answer = ConfirmSaveScheme();
        if (answer == jx::desktop::Answer::Cancel || !ReportStillOpen()) return;
        if (answer == jx::desktop::Answer::Yes && !SaveFile(false, true)) return;
    }
    TfrxReport& report = *FImpl->report;
    report.NewReport();
    report.FileName.clear();
    ReloadReport();
    SetSchemeCaption();
}

void TfrxDesignerForm::NewPageCmdExecute() { FImpl->document->InsertReportPage(); }

void TfrxDesignerForm::NewDialogCmdExecute() { FImpl->document->InsertDialogPage(); }

void TfrxDesignerForm::PreviewCmdExecute() {
    TfrxReport& report = *FImpl->report;
    TakeScript();
    try {
        // Preparation may show dialogs and boxes and wait for the server.
        if (!report.PrepareReport(true) || !ReportStillOpen()) return;
        TfrxPreviewForm preview(report, this);
        if (report.PreviewOptions.Maximized) preview.setWindowState(Qt::WindowMaximized);
        preview.exec();
    } catch (const std::exception& e) {
        ShowError(jx::messageOf(e));
    }
}

void TfrxDesignerForm::PageSettingsCmdExecute() {
    DesignerDocument& document = *FImpl->document;
    auto* page = qobject_cast<TfrxReportPage*>(document.CurrentPage());
    if (!page) {
        for (TfrxPage* p : document.Pages())
            if ((page = qobject_cast<TfrxReportPage*>(p))) break;
    }
    if (!page) return;
    PageSettingsDialog dialog(*page, this);
    if (dialog.exec() != QDialog::Accepted || !ReportStillOpen()) return;
    // Found again by name: a step may put fresh objects in place of the old.
    const QString name = page->Name();
    try {
        document.Change(frxGet(u"PageSettingsCmd").remove(QStringLiteral("...")), [&] {
            auto* target = qobject_cast<TfrxReportPage*>(FImpl->report->FindObject(name));
            if (!target) throw jx::Exception(frxGet(u"dsNoReportPage"));
            dialog.Apply(*target);
        });
    } catch (const std::exception& e) {
        ShowError(jx::messageOf(e));
    }
}

void TfrxDesignerForm::SelectAllCmdExecute() {
    DesignerDocument& document = *FImpl->document;
    TfrxPage* page = document.CurrentPage();
    if (!page) return;
    document.Select(page->AllObjects());
}

} // namespace jx::engine
