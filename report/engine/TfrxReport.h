#pragma once
// The engine's report component: owns the report's pages (and through them
// every band, view and template data set), its script, variables and
// options, and loads and saves them as a template. Report documents derive
// from it.
#include "report/engine/TfrxComponent.h"
#include "report/engine/TfrxEngineOptions.h"
#include "report/engine/TfrxPreviewOptions.h"
#include "report/engine/TfrxPrintOptions.h"
#include "report/engine/TfrxVariables.h"
#include "report/engine/data/TfrxReportDataSets.h"
#include "report/engine/pictures/IPictureDownloader.h"
#include "report/engine/script/Value.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class QIODevice;
class TfrxDataPage;
class TfrxDataSet;
class TfrxPage;
class TfrxReportScriptHost;

namespace jx::script {
class ScriptEngine;
}
namespace jx::engine {
class TfrxDesignerForm;
class TfrxEngine;
class TfrxPreviewPages;
}

// A function that AddFunction declared to the report's script.
struct TfrxFunctionInfo {
    QString Declaration;
    QString Category;
    QString Description;
};

class TfrxReport : public TfrxComponent {
    Q_OBJECT
    Q_PROPERTY(QString ScriptLanguage MEMBER ScriptLanguage)
    Q_PROPERTY(QString ScriptText MEMBER ScriptText)
    Q_PROPERTY(TfrxEngineOptions EngineOptions MEMBER EngineOptions)
    // Set by the program that runs the report, never taken from templates.
    Q_PROPERTY(TfrxPreviewOptions PreviewOptions MEMBER PreviewOptions STORED false)
    Q_PROPERTY(TfrxPrintOptions PrintOptions MEMBER PrintOptions)
public:
    // Calls of AddFunction's functions: the name as declared and the
    // arguments in order (the handler may change them); answers the result.
    using TfrxUserFunctionEvent =
        std::function<jx::script::Value(const QString& MethodName, QVector<jx::script::Value>& Params)>;
    // Fired when printing starts, before the pages reach the printer.
    using TfrxPrintReportEvent = std::function<void(TfrxReport* Sender)>;

    explicit TfrxReport(QObject* owner);
    ~TfrxReport() override;

    // Template I/O in the Windows report engine's XML format (see
    // template/TemplateReader.h and TemplateWriter.h). Loading replaces the
    // report's objects, script text and variables, then binds bands and
    // views to the data sets by name; what the engine does not use is kept
    // for saving. A text that is no XML or no such template throws
    // jx::Exception and leaves an empty report (data page "Data", report
    // page "Page1").
    virtual void SaveToStream(QIODevice& stream) const;
    virtual void LoadFromStream(QIODevice& stream);
    // The same on files; FileName becomes the file's name.
    void SaveToFile(const QString& fileName);
    void LoadFromFile(const QString& fileName);

    // Removes every object, the script text and the variables, and puts the
    // stored properties back to their defaults.
    void Clear();
    // Clear, then a data page "Data" and a report page "Page1".
    void NewReport();

    // Preparation and output. PrepareReport runs the engine into
    // PreviewPages (cleared first unless ClearLastReport is false); false
    // when it gave no page. Script and data failures throw jx::Exception.
    // Print sends the prepared pages to the printer of PrintOptions (the
    // system's default for "预设"), with the print dialog when
    // PrintOptions.ShowDialog; OnPrintReport fires before the pages go out.
    // ShowPreparedReport opens the preview window as PreviewOptions say.
    bool PrepareReport(bool ClearLastReport = true);
    void Print();
    void ShowPreparedReport();
    jx::engine::TfrxEngine& Engine();
    jx::engine::TfrxPreviewPages& PreviewPages();
    // Opens the designer window on the report; a modal window returns when
    // it closes. A report has at most one designer open at a time.
    void DesignReport(bool Modal = true, bool MDIChild = false);
    // The designer window open on the report, or null.
    jx::engine::TfrxDesignerForm* Designer() const;
    void SetDesigner(jx::engine::TfrxDesignerForm* designer);

    // An action (print, preview, design, export) runs event loops, and the
    // owner may be destroyed meanwhile. Between BeginAction and the matching
    // EndAction the owner's destruction does not free the report: it closes
    // it (Closed; the data sets it lent the owner come along, an open
    // designer lets go) and leaves it to the action, whose code and script
    // objects stay whole while they unwind. The last EndAction answers true
    // when the report was closed: the caller frees it then.
    void BeginAction();
    bool EndAction();
    bool Closed() const { return FClosed; }

    // Declares a function to the report's script (see TfrxUserFunctionEvent).
    // A malformed declaration throws.
    void AddFunction(const QString& declaration, const QString& category = QString(),
                     const QString& description = QString());
    const QVector<TfrxFunctionInfo>& FunctionList() const { return FFunctions; }

    // The script engine of the report (its host is the report). Calc
    // evaluates an expression with the report's script (compiled again when
    // ScriptText has changed); script errors throw.
    jx::script::ScriptEngine& Script() { return *FScript; }
    TfrxReportScriptHost& ScriptHost() { return *FScriptHost; }
    void CompileScript();
    jx::script::Value Calc(const QString& expression);

    QString ScriptLanguage = QStringLiteral("PascalScript");
    QString ScriptText;
    TfrxEngineOptions EngineOptions;
    TfrxPreviewOptions PreviewOptions;
    TfrxPrintOptions PrintOptions;

    TfrxUserFunctionEvent OnUserFunction;
    TfrxPrintReportEvent OnPrintReport;

    // The file last loaded or saved by LoadFromFile / SaveToFile.
    QString FileName;
    // Code page of template attribute values that are no valid UTF-8
    // (written so by older Windows machines).
    QByteArray TemplateCodePage = "GB18030";
    // The parent template an inherited template names, from where the
    // template came: here the folder of the file LoadFromFile read last
    // (each parent read once per file, so that the designer's copies of the
    // template load again alike). Throws jx::Exception when there is none.
    virtual QByteArray ParentTemplate(const QString& name);
    // The folder parents come from; empty when the template did not come
    // from a file. Setting it forgets the parents read so far.
    const QString& TemplateFolder() const { return FTemplateFolder; }
    void SetTemplateFolder(const QString& folder);
    // The title print jobs carry in the printer's queue; empty: the file's
    // or the report's name. Set by the program that runs the report.
    QString PrintTitle;
    // Set by the designer when the template changes.
    bool Modified = false;

    TfrxVariables& Variables() { return FVariables; }
    const TfrxVariables& Variables() const { return FVariables; }

    // The data sets the report can use, found by user name.
    TfrxReportDataSets& DataSets() { return FDataSets; }
    const TfrxReportDataSets& DataSets() const { return FDataSets; }
    // The data set of that user name in the data-set list, or null.
    TfrxDataSet* GetDataSet(const QString& userName) const { return FDataSets.Find(userName); }
    // Binds every data band and view with a DataSetName to the data set of
    // that name in the data-set list; a name without one keeps its binding.
    void BindDataSets();

    // The pages in order; the data page (null when there is none).
    QList<TfrxPage*> Pages() const;
    int PagesCount() const { return int(Pages().size()); }
    TfrxDataPage* DataPage() const;

    // Where pictures that data fields name by URL come from. Report
    // documents answer for themselves; a plain report has none (null).
    virtual std::unique_ptr<IPictureDownloader> PictureDownloader() { return nullptr; }

    bool CanContain(const QMetaObject& childClass) const override;

private:
    TfrxReportDataSets FDataSets;
    TfrxVariables FVariables;
    QVector<TfrxFunctionInfo> FFunctions;
    std::unique_ptr<jx::script::ScriptEngine> FScript;
    std::unique_ptr<TfrxReportScriptHost> FScriptHost;
    std::unique_ptr<jx::engine::TfrxEngine> FEngine;
    std::unique_ptr<jx::engine::TfrxPreviewPages> FPreviewPages;
    QPointer<jx::engine::TfrxDesignerForm> FDesigner;
    QString FCompiledScript;
    QString FTemplateFolder;
    QHash<QString, QByteArray> FParentTemplates;
    bool FScriptCompiled = false;
    int FActions = 0;
    bool FClosed = false;
    QMetaObject::Connection FOwnerGone;

    void OwnerGone(QObject* owner);
};
