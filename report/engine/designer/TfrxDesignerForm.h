#pragma once
// The report designer window. It edits its report in place; opened through
// TfrxReport::DesignReport (modal: returns when the window closes). The
// template's saves go to the global designer component's OnSaveReport.
//
// The preview designer is the one a preview window opens; it asks another
// question on closing and never calls the save event.
#include "platform/desktop/MessageBox.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>

class QAction;
class QCloseEvent;
class QComboBox;
class QDockWidget;
class QHideEvent;
class QMenu;
class QTabWidget;
class QToolBar;
class TfrxReport;

namespace jx::engine {

class CodeWindow;
class DataTree;
class DesignerDocument;
class DesignerObjectToolBar;
class DesignerWorkspace;
class ObjectInspector;
class ObjectTree;

class TfrxDesignerForm : public QMainWindow {
    Q_OBJECT
public:
    TfrxDesignerForm(TfrxReport& report, bool previewDesigner = false, QWidget* parent = nullptr);
    ~TfrxDesignerForm() override;

    TfrxReport& Report() const;
    bool IsPreviewDesigner() const { return FPreviewDesigner; }

    // Shows the window modally and returns when it has closed.
    void ShowModal();
    // The report is being destroyed or closed (its owner went while the
    // window was open): the window lets go of its views and document while
    // the report is still whole and hides without asking to save; ShowModal
    // returns. A modal window on a report closed under an action keeps its
    // views until it goes itself.
    void ReportGoing();

    // Rebuilds the data tree from the report's data sets as they are now.
    void UpdateDataTree();
    // Takes the report as it is now: pages, code window, caption, Modified
    // false.
    void ReloadReport();
    bool Modified() const;
    void SetModified(bool modified);

    DesignerDocument& Document() const;
    DesignerWorkspace& Workspace() const;
    ObjectInspector& Inspector() const;
    ObjectTree& Tree() const;
    DataTree& DataTreeView() const;
    CodeWindow& Code() const;

    // Actions (they stay in the action list whether or not a menu item or
    // button shows them).
    QAction* NewItemCmd = nullptr;
    QAction* NewReportCmd = nullptr;
    QAction* NewPageCmd = nullptr;
    QAction* NewDialogCmd = nullptr;
    QAction* OpenCmd = nullptr;
    QAction* SaveCmd = nullptr;
    QAction* SaveAsCmd = nullptr;
    QAction* PreviewCmd = nullptr;
    QAction* PageSettingsCmd = nullptr;
    QAction* ExitCmd = nullptr;
    QAction* UndoCmd = nullptr;
    QAction* RedoCmd = nullptr;
    QAction* CutCmd = nullptr;
    QAction* CopyCmd = nullptr;
    QAction* PasteCmd = nullptr;
    QAction* DeleteCmd = nullptr;
    QAction* SelectAllCmd = nullptr;
    // Alignment and size of several selected views, the grid, the zoom.
    QAction* AlignLeftCmd = nullptr;
    QAction* AlignHCentreCmd = nullptr;
    QAction* AlignRightCmd = nullptr;
    QAction* AlignTopCmd = nullptr;
    QAction* AlignVCentreCmd = nullptr;
    QAction* AlignBottomCmd = nullptr;
    QAction* SameWidthCmd = nullptr;
    QAction* SameHeightCmd = nullptr;
    QAction* SnapToGridCmd = nullptr;
    QAction* ZoomInCmd = nullptr;
    QAction* ZoomOutCmd = nullptr;

    // The File menu's items, top to bottom.
    QMenu* FileMenu = nullptr;
    QAction* NewMI = nullptr;
    QAction* NewReportMI = nullptr;
    QAction* NewPageMI = nullptr;
    QAction* NewDialogMI = nullptr;
    QAction* SepMI1 = nullptr;
    QAction* OpenMI = nullptr;
    QAction* SaveMI = nullptr;
    QAction* N4 = nullptr;  // submenu "导入导出"
    QAction* N5 = nullptr;  // "导入报表"
    QAction* N7 = nullptr;  // separator
    QAction* N6 = nullptr;  // "导出报表"
    QAction* SaveAsMI = nullptr;
    QAction* SepMI3 = nullptr;
    QAction* PreviewMI = nullptr;
    QAction* PageSettingsMI = nullptr;
    QAction* SepMI11 = nullptr;
    QAction* SepMI4 = nullptr;
    QAction* ExitMI = nullptr;

    // The standard tool bar and its buttons.
    QToolBar* StandardTB = nullptr;
    QAction* NewB = nullptr;
    QAction* OpenB = nullptr;
    QAction* SaveB = nullptr;
    QAction* PreviewB = nullptr;

    // Import and export (the File menu's N5 and N6).
    void N5Click();
    void N6Click();

    // The other menus, the centre's tabs ("设计", "代码"), the docks and the
    // object tool bar.
    QMenu* EditMenu = nullptr;
    QMenu* ViewMenu = nullptr;
    QMenu* N4Menu = nullptr;
    QTabWidget* CentreTabs = nullptr;
    QDockWidget* ObjectTreeDock = nullptr;
    QDockWidget* InspectorDock = nullptr;
    QDockWidget* DataTreeDock = nullptr;
    DesignerObjectToolBar* ObjectsTB = nullptr;
    QToolBar* AlignTB = nullptr;
    QComboBox* ZoomBox = nullptr;

    // The docks' and tool bars' layout is kept in the user's settings
    // (QSettings, under this key) when the window hides or goes, and the
    // next designer window starts with it.
    static QString LayoutSettingsKey();
    void SaveLayout() const;
    bool RestoreLayout();

    // Sets every caption of the window from the engine's texts; the open
    // dialog's filter comes last.
    void ApplyDesignerTexts();
    // The designer's own save step: through the designer component's
    // OnSaveReport when `useSaveEvent` and the event is set, otherwise to the
    // report's file (asking for one when it has none or for `saveAs`). True
    // when saved; the report is then unmodified.
    bool SaveFile(bool saveAs, bool useSaveEvent);
    // Loads a template file into the report, asking for it in the open
    // dialog when `fileName` is empty and for the changes first when the
    // report is modified. True when a file was taken (also one that failed
    // to load and left an empty report).
    bool LoadFile(const QString& fileName);
    // The open dialog's filter ("description|pattern|...").
    QString OpenDialogFilter() const;
    // Files loaded or saved in this window, newest first.
    QStringList RecentFiles() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void releaseReport();
    // The report went or was closed while the window was open.
    bool ReportGone() const;
    // After a dialog, box or file dialog of the window: false when the
    // report was closed meanwhile, after a box saying so.
    bool ReportStillOpen();
    bool FormCloseQuery();
    void SetSchemeCaption();
    jx::desktop::Answer ConfirmSaveScheme();
    bool SaveThroughEvent();
    void NewReportCmdExecute();
    void NewPageCmdExecute();
    void NewDialogCmdExecute();
    void PreviewCmdExecute();
    void PageSettingsCmdExecute();
    void SelectAllCmdExecute();
    void TakeScript();
    void ApplyRestrictions();
    void UpdateEditCommands();
    void ShowZoom();
    void AddRecentFile(const QString& fileName);
    void ShowError(const QString& message);
    void buildCommands();
    void buildFileMenu();
    void buildOtherMenus();
    void buildToolBars();
    void buildDocks();

    struct Impl;
    bool FPreviewDesigner;
    std::unique_ptr<Impl> FImpl;
};

} // namespace jx::engine
