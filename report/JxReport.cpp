#include "report/JxReport.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "platform/log/Logger.h"
#include "report/TemplateText.h"
#include "report/dataset/TQVXMLDataSets.h"
#include "report/engine/TfrxDesigner.h"
#include "report/engine/script/ScriptEngine.h"
#include "report/exchange/HttpClient.h"
#include "report/exchange/PrintRequest.h"
#include "report/exchange/RedirectPolicy.h"
#include "report/exchange/ReplyEnvelope.h"
#include "report/exchange/RequestHeaders.h"
#include "report/exchange/UrlEncoding.h"
#include "report/query/TJxQuery.h"
#include "report/request/PrintRequestJson.h"
#include "report/script/PlatformFunctions.h"

#include <QBuffer>
#include <QPointer>

#include <exception>

using jx::exchange::Json;
using jx::log::Level;

namespace {

QObject* requireOwner(QObject* owner) {
    if (!owner) throw jx::Exception(QStringLiteral("报表文档需要一个所有者组件"));
    return owner;
}

const QString kSystemCaption = QStringLiteral("系统运行提示");

} // namespace

TJxReport::TJxReport(QObject* owner) : TfrxReport(requireOwner(owner)) {
    // Templates of report documents may hold server SQL data sets.
    TJxQuery::Register();
    ScriptLanguage = QStringLiteral("PascalScript");

    TfrxDesigner* designer = TfrxDesigner::global();
    if (!designer) throw jx::Exception(QStringLiteral("报表文档需要设计器组件，但当前没有设计器组件"));
    // The designer outlives report documents. A save goes to the report
    // document the designer shows, so an open designer keeps saving to its own
    // even after a newer one took the event; otherwise to the newest one, and
    // once that is gone the answer is "not saved" instead of freed memory.
    designer->OnSaveReport = [self = QPointer<TJxReport>(this)](TfrxReport* report, bool saveAs) {
        if (auto* shown = qobject_cast<TJxReport*>(report)) return shown->SaveSchema(report, saveAs);
        return self && self->SaveSchema(report, saveAs);
    };

    for (const auto& function : jx::platformfunctions::kDeclarations) {
        AddFunction(QString::fromUtf16(function.declaration), QString::fromUtf16(jx::platformfunctions::kCategory),
                    QString::fromUtf16(function.description));
    }
    OnUserFunction = [this](const QString& MethodName, QVector<jx::script::Value>& Params) {
        return DoUserFunction(MethodName, Params);
    };
    OnPrintReport = [this](TfrxReport* Sender) { DoPrintReport(Sender); };
    setSettings(jx::reportSettings());

    FQVXMLDataSets = std::make_unique<TQVXMLDataSets>();
    FQVXMLDataSets->setJxReportObj(this);
}

TJxReport::~TJxReport() {
    FQVXMLDataSets->setJxReportObj(nullptr);
    FQVXMLDataSets.reset();
}

void TJxReport::setSettings(const jx::ReportSettings& settings) {
    FSettings = settings;
    Script().setStepBudget(settings.scriptStepBudget);
}

QString TJxReport::DataXML() const { return FQVXMLDataSets->XML(); }

void TJxReport::setDataXML(const QString& xml) { FQVXMLDataSets->setXML(xml); }

void TJxReport::setQVXMLDataSets(std::unique_ptr<TQVXMLDataSets> dataSets) {
    if (!dataSets) throw jx::Exception(QStringLiteral("数据集集合不能为空"));
    FQVXMLDataSets->setJxReportObj(nullptr);
    FQVXMLDataSets = std::move(dataSets);
    FQVXMLDataSets->setJxReportObj(this);
}

void TJxReport::setDataJSON(const QString& text) {
    FDataJSON = text;
    if (text.isEmpty()) return;

    FJSON = jx::ParsePrintRequest(text);

    const QString host = jx::exchange::requireText(FJSON, {"serviceParameters", "host"});
    const QString contextPath = jx::exchange::requireText(FJSON, {"serviceParameters", "contextpath"});
    FHost = host;
    FContextPath = contextPath;

    // The print queue shows the template's name.
    PrintTitle.clear();
    if (const Json* name = jx::exchange::findMember(FJSON, {"rptname"})) {
        const QString rptname = jx::exchange::jsonText(*name);
        if (TfrxDesigner* designer = TfrxDesigner::global()) designer->rptName = rptname;
        PrintTitle = rptname;
    }

    // Names and values go into the query as they stand; the page encodes them.
    QString query;
    const auto parameters = jx::exchange::arrayElements(
        jx::exchange::requireMember(FJSON, {"serviceParameters", "parameters"}), {"serviceParameters", "parameters"});
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Json& element = *parameters[i];
        if (!element.is_object() || element.empty())
            throw jx::Exception(QStringLiteral("serviceParameters/parameters 参数的第 %1 个元素应为至少有一个成员的对象")
                                    .arg(i + 1));
        const auto first = element.begin();
        query += QLatin1Char('&') + QString::fromStdString(first.key()) + QLatin1Char('=') +
                 jx::exchange::jsonText(first.value());
    }
    sParam += query;

    getSchema();

    setDataXML(jx::exchange::requireText(FJSON, {"format"}));
    FSchemaStr = jx::exchange::requireText(FJSON, {"entity"}).toUtf8();

    const QString servicePath = jx::exchange::requireText(FJSON, {"servicepath"});
    const QString imagePath = jx::exchange::requireText(FJSON, {"imagepath"});
    fServicePath = servicePath;
    fImagePath = imagePath;
}

QString TJxReport::formServiceUrl(const char* service) const {
    return FHost + FContextPath + QStringLiteral("/formservice?service=") + QLatin1String(service) + sParam;
}

void TJxReport::getSchema() {
    if (!jx::exchange::trimControls(jx::exchange::requireText(FJSON, {"entity"})).isEmpty()) return;

    Json body = Json::object();
    body["rptid"] = jx::exchange::requireText(FJSON, {"rptid"}).toStdString();
    const QString entity = Send(formServiceUrl("print.getSchema"), QString::fromStdString(body.dump()), true);
    FJSON["entity"] = entity.toStdString();
    jx::log::PostLog(Level::Warning, entity);
}

bool TJxReport::SaveSchema(TfrxReport*, bool) {
    QByteArray packed;
    try {
        if (FJSON.is_object()) {
            FJSON.erase("format");
            FJSON.erase("ver");
        }
        QBuffer stream;
        stream.open(QIODevice::WriteOnly);
        SaveToStream(stream);
        packed = jx::TemplateText::encode(stream.data());
    } catch (const std::exception& e) {
        reportSaveFailure(jx::messageOf(e));
        return false;
    }
    return postSchema(packed);
}

bool TJxReport::postSchema(const QByteArray& packedText) {
    try {
        if (!FJSON.is_object()) throw jx::Exception(QStringLiteral("打印请求不是 JSON 对象"));
        FJSON.erase("format");
        FJSON.erase("ver");
        FJSON["entity"] = packedText.toStdString();

        const bool isNew = jx::exchange::trimControls(jx::exchange::requireText(FJSON, {"rptid"})).isEmpty();
        const QString url = formServiceUrl(isNew ? "print.newSchema" : "print.modifySchema");
        Send(url, QString::fromStdString(FJSON.dump(2)), true);
    } catch (const std::exception& e) {
        reportSaveFailure(jx::messageOf(e));
        return false;
    }
    jx::desktop::showMessageBox(QStringLiteral("保存成功！"), QStringLiteral("提示信息"),
                                jx::desktop::Icon::Information);
    return true;
}

void TJxReport::reportSaveFailure(const QString& message) const {
    jx::desktop::showMessageBox(QStringLiteral("提示信息：") + message, kSystemCaption,
                                jx::desktop::Icon::Information);
    jx::log::PostLog(Level::Message, message);
}

QString TJxReport::Send(const QString& retX, const QString& content, bool isRoot) {
    try {
        jx::exchange::HttpRequest request;
        request.url = retX;
        request.body = content.toUtf8();
        request.headers = jx::exchange::fixedRequestHeaders();
        request.followRedirects = jx::sendFollowsRedirects();
        request.limits = FSettings.exchange;
        setRequestHeader(request);

        const QString reply = QString::fromUtf8(postWhileAlive(request));
        return isRoot ? ParseReply(reply) : reply;
    } catch (const std::exception& e) {
        const QString message = jx::messageOf(e);
        jx::log::PostLog(Level::Error, message);
        if (dynamic_cast<const jx::Exception*>(&e)) throw;
        throw jx::Exception(message);
    }
}

bool TJxReport::SendStream(const QString& retX, const QString& content, QIODevice& m) {
    try {
        jx::exchange::HttpRequest request;
        request.url = retX + jx::exchange::urlEncode(content);
        request.headers = jx::exchange::fixedRequestHeaders();
        request.limits = FSettings.exchange;
        setRequestHeader(request);
        postWhileAlive(request, m);
        return true;
    } catch (const DocumentClosed&) {
        throw;
    } catch (const std::exception&) {
        const QString message = QStringLiteral("下载图片出错，请确认") + retX + QStringLiteral("是否有效！");
        jx::desktop::showMessageBox(QStringLiteral("提示信息：") + message, kSystemCaption,
                                    jx::desktop::Icon::Information);
        jx::log::PostLog(Level::Error, message);
        return false;
    }
}

QByteArray TJxReport::postWhileAlive(const jx::exchange::HttpRequest& request) {
    QByteArray reply;
    QBuffer buffer(&reply);
    buffer.open(QIODevice::WriteOnly);
    postWhileAlive(request, buffer);
    return reply;
}

void TJxReport::postWhileAlive(const jx::exchange::HttpRequest& request, QIODevice& sink) {
    // Everything else goes on while the server answers, so this document may
    // be destroyed (or closed under an action) meanwhile; nothing of it is
    // touched after that.
    const QPointer<TJxReport> self(this);
    // A document closed already (a box let its owner go) asks the server
    // nothing more.
    if (Closed()) throw DocumentClosed(request.url);
    std::exception_ptr failure;
    try {
        jx::exchange::postRequest(request, sink);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || self->Closed()) throw DocumentClosed(request.url);
    if (failure) std::rethrow_exception(failure);
}

void TJxReport::setRequestHeader(jx::exchange::HttpRequest& request) const {
    const auto own = jx::exchange::requestHeaders(jx::exchange::requireMember(FJSON, {"serviceParameters", "headers"}));
    request.headers.insert(request.headers.end(), own.begin(), own.end());
}

QString TJxReport::ParseReply(const QString& reply) { return jx::exchange::parseReplyEnvelope(reply); }
