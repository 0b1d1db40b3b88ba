#pragma once
// The report document: one per print, preview or design request. Filled from
// the print request through DataJSON, it talks to the web server for its
// template and saves the designer's template back there.
#include "platform/core/Exception.h"
#include "report/engine/ReportClosed.h"
#include "report/engine/TfrxReport.h"
#include "report/JxReportPictures.h"
#include "report/ReportSettings.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>
#include <memory>
#include <nlohmann/json.hpp>

class QIODevice;
class TQVXMLDataSets;

namespace jx::exchange {
struct HttpRequest;
}

class TJxReport : public TfrxReport {
    Q_OBJECT
public:
    // A request of this document ended after the document had been destroyed
    // (its owner went while the server answered). Handlers that report their
    // own failures pass it on: there is no document left to go on with.
    class DocumentClosed : public jx::engine::ReportClosed {
    public:
        explicit DocumentClosed(const QString& url)
            : ReportClosed(QStringLiteral("报表文档已关闭，%1 的回复已丢弃").arg(url)) {}
    };

    // The owner is required. Hooks the global designer component's save event,
    // so one must exist. Both failures throw jx::Exception.
    explicit TJxReport(QObject* owner);
    ~TJxReport() override;

    const nlohmann::ordered_json& JSON() const { return FJSON; }
    void setJSON(const nlohmann::ordered_json& json) { FJSON = json; }

    QString langid() const { return QStringLiteral("CHN"); }
    void setLangid(const QString&) {}

    const QByteArray& SchemaStr() const { return FSchemaStr; }
    void setSchemaStr(const QByteArray& text) { FSchemaStr = text; }

    // The data-set XML last given to the collection; writing parses it there.
    QString DataXML() const;
    void setDataXML(const QString& xml);

    // The request text as last set. Writing a non-empty text does the whole
    // set-up: server address, page parameters, the template fetch when the
    // request carries no template, the data sets. Failures throw; the steps
    // before the failing one have taken effect.
    const QString& DataJSON() const { return FDataJSON; }
    void setDataJSON(const QString& text);

    // The limits this document works with: the program's settings at its
    // creation unless changed here.
    const jx::ReportSettings& Settings() const { return FSettings; }
    void setSettings(const jx::ReportSettings& settings);

    TQVXMLDataSets& QVXMLDataSets() const { return *FQVXMLDataSets; }
    // Takes the collection over (never null) and points it at this document.
    void setQVXMLDataSets(std::unique_ptr<TQVXMLDataSets> dataSets);

    const QString& ServicePath() const { return fServicePath; }
    void setServicePath(const QString& path) { fServicePath = path; }
    const QString& ImagePath() const { return fImagePath; }
    void setImagePath(const QString& path) { fImagePath = path; }
    const QString& SetImagePath() const { return fSetImagePath; }
    void setSetImagePath(const QString& path) { fSetImagePath = path; }

    // Pictures named by URL in the data sets are fetched through this document.
    std::unique_ptr<IPictureDownloader> PictureDownloader() override { return JxReportPictureDownloader(*this); }

    // POSTs content (UTF-8) to retX as given. With isRoot the reply goes
    // through the envelope and the result is its root text; otherwise the
    // whole reply. Failures are logged at level Error and thrown. The caller's
    // event loop goes on while the server answers; when the document is
    // destroyed meanwhile, the call throws without touching it.
    QString Send(const QString& retX, const QString& content, bool isRoot);

    // POSTs an empty body to retX + content URL-encoded and writes the reply's
    // bytes into m. Never follows redirects. Shows and logs its own failures;
    // true when a success reply has arrived.
    bool SendStream(const QString& retX, const QString& content, QIODevice& m);

    // Appends the request's own headers (serviceParameters/headers) to the
    // request's header lines. Throws on a missing or malformed member.
    void setRequestHeader(jx::exchange::HttpRequest& request) const;

    // Loads the template held in SchemaStr (or an unpacked engine template
    // file), runs the template's server SQL data sets again and binds bands
    // and views to the report's data sets by name. A template text that does
    // not unpack throws "data error"; the engine's load failures are thrown.
    void loadProject();
    void loadProject(const QString& FName);

    // The parent an inherited template names comes from where the template
    // came from: the web server for a template text (fetched by loadProject
    // before the load, see fetchParentSchemas), the file's folder for a file.
    QByteArray ParentTemplate(const QString& name) override;
    // The server's template id of a parent: the name's last path part without
    // a ".fr3" extension, as Windows machines write a file name there.
    static QString ParentSchemaId(const QString& name);

    // The four actions of a request. Failures throw; the request handler shows
    // them. Printing goes to the default printer without a dialog; preview and
    // design are modal.
    void printSchema();
    void previewSchema();
    void newSchema();
    void modifySchema();
    // Design for a request: a new template when the request's entity is still
    // blank after the set-up asked the server for it, else the one it holds.
    void designSchema();

    // The SQL text with every bracketed expression replaced by its value from
    // the report's script. Evaluation failures throw.
    QString CalcSQL(const QString& AText);
    // Runs the SQL text on the server and answers its data-set XML. Shows and
    // logs its own failures and then answers the empty text; so does an empty
    // SQL text, without a request.
    QString GetSQLData(const QString& fSQL, const QString& dsName);

protected:
    // The server half of saving: puts the packed template text into entity
    // (after format and ver are gone), posts the request to print.newSchema or
    // print.modifySchema and tells the user the outcome. True when saved.
    bool postSchema(const QByteArray& packedText);

private:
    // The designer component's save event.
    bool SaveSchema(TfrxReport* report, bool saveAs);

    // The report's user-function event: GetPrnNo, SetID and SETIMAGEPATH.
    jx::script::Value DoUserFunction(const QString& MethodName, QVector<jx::script::Value>& Params);
    QString getPrintedCount(const QString& onlyid, const QString& rptid);
    // The report's print event: records the print of the document SetID named.
    void DoPrintReport(TfrxReport* Sender);
    void addPrinter();

    // Fetches every parent of the inherited template `bytes` (and theirs)
    // from the server, once per load. Throws naming the parent that is
    // missing, unreadable or part of a cycle.
    void fetchParentSchemas(const QByteArray& bytes);
    static constexpr int kMaxParentSchemas = 8;

    // Throws ReportClosed once the owner has closed the document under an action.
    void throwIfClosed() const;

    void rerunServerSQL();
    void rebindDataSets();
    // The value of one bracketed expression of server SQL, as text.
    QString evaluateSQLExpression(const QString& expression);
    static QString ParseReply(const QString& reply);

    // postRequest that throws DocumentClosed when this document is destroyed
    // during the wait.
    QByteArray postWhileAlive(const jx::exchange::HttpRequest& request);
    void postWhileAlive(const jx::exchange::HttpRequest& request, QIODevice& sink);

    QString formServiceUrl(const char* service) const;
    void getSchema();
    void reportSaveFailure(const QString& message) const;

    jx::ReportSettings FSettings;
    QByteArray FSchemaStr;
    std::unique_ptr<TQVXMLDataSets> FQVXMLDataSets;
    nlohmann::ordered_json FJSON = nlohmann::ordered_json::object();
    QString FDataJSON;
    QString FHost;
    QString FContextPath;
    QString sParam;
    QString fServicePath;
    QString fOnlyID;
    QString fSetImagePath;
    QString fRPTID;
    QString fRuleID;
    QString fImagePath;
    // Unpacked parent templates of the last template text loaded, by id.
    QHash<QString, QByteArray> fParentSchemas;
};
