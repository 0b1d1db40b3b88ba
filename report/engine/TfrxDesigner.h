#pragma once
// The designer component. The most recently created one is the process-wide
// designer that report documents hook their save handler into.
#include "report/engine/TfrxFont.h"

#include <QFlags>
#include <QObject>
#include <QString>
#include <functional>

class TfrxReport;

// What the designer window must not let its user do.
enum TfrxDesignerRestriction {
    drDontInsertObject = 1,
    drDontDeleteReportPage = 2,
    drDontCreateReportPage = 4,
    drDontEditReportPage = 8,
    drDontCreateDialogPage = 16,
    drDontDeleteDialogPage = 32,
    drDontEditDialogPage = 64,
    drDontEditVariables = 128,
    drDontChangeReportOptions = 256,
    drDontEditReportScript = 512,
    drDontSaveReport = 1024,
    drDontLoadReport = 2048,
    drDontPreviewReport = 4096,
};
Q_DECLARE_FLAGS(TfrxDesignerRestrictions, TfrxDesignerRestriction)
Q_DECLARE_OPERATORS_FOR_FLAGS(TfrxDesignerRestrictions)

class TfrxDesigner : public QObject {
    Q_OBJECT
public:
    // report, save-as flag; answers whether the template was saved.
    using SaveReportEvent = std::function<bool(TfrxReport*, bool)>;

    explicit TfrxDesigner(QObject* owner = nullptr);
    ~TfrxDesigner() override;

    // The global designer component, or null when none exists.
    static TfrxDesigner* global();
    // Makes `designer` (may be null) the global component and answers the
    // one it replaces; the preview's designer swaps in a temporary component
    // and puts the previous one back this way.
    static TfrxDesigner* exchangeGlobal(TfrxDesigner* designer);

    SaveReportEvent OnSaveReport;
    // False: the designer window closes without asking to save.
    bool CloseQuery = true;
    TfrxDesignerRestrictions Restrictions;
    // Where the designer's open and save dialogs start.
    QString OpenDir;
    QString SaveDir;
    // The font of objects the designer inserts: Arial of 13 pixels (at the
    // 96 dpi templates are measured in).
    TfrxFont DefaultFont = [] {
        TfrxFont font;
        font.Name = QStringLiteral("Arial");
        font.Size = 13 * 72.0 / 96.0;
        return font;
    }();
    // The template's name for the window caption; set by report documents.
    QString rptName;
};
