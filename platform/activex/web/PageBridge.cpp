#include "platform/activex/web/PageBridge.h"

#include "platform/activex/CallFailure.h"
#include "platform/activex/ShimSource.h"

#include <QJsonDocument>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace jx::activex {

namespace {

const QString kScriptName = QStringLiteral("jx-activex");

QString jsonText(const QJsonValue& value) {
    // A bare value through an array: QJsonDocument takes only containers.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

PageBridge::PageBridge(QWebEnginePage& page, const QUrl& trustedOrigin)
    : QObject(&page), page_(page), origin_(originOf(trustedOrigin)) {
    installScript();
    // Objects of a document go when the next one is loaded.
    connect(&page_, &QWebEnginePage::loadFinished, this, [this] {
        page_.runJavaScript(QStringLiteral("window.__jxActiveXToken || ''"), [self = QPointer(this)](const QVariant& token) {
            if (self) self->dropOtherDocuments(token.toString());
        });
    });
}

PageBridge::~PageBridge() = default;

QString PageBridge::originOf(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return {};
    const QString scheme = url.scheme().toLower();
    const int standard = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(url.host().toLower());
    if (url.port() != standard) origin.setPort(url.port());
    return origin.toString();
}

void PageBridge::installScript() {
    if (origin_.isEmpty()) return;
    const QString origin = jsonText(origin_);
    const QString source = QStringLiteral(
        "(function () {\n"
        "  if (location.origin !== %1) return;\n"
        "  const ask = window.prompt.bind(window);\n"
        "  const token = Math.random().toString(36).slice(2) + Date.now().toString(36);\n"
        "  const send = function (text) {\n"
        "    const reply = ask(%2, token + '\\n' + text);\n"
        "    return reply === null ? { ok: false, message: %3 } : JSON.parse(reply);\n"
        "  };\n"
        "  const fire = (%4)(window, send, { elements: true });\n"
        "  Object.defineProperty(window, '__jxActiveXToken', { value: token });\n"
        "  Object.defineProperty(window, '__jxActiveXFire', {\n"
        "    value: function (t, id, event, args) { if (t === token) fire(id, event, args); } });\n"
        "})();\n")
        .arg(origin, jsonText(kPromptMarker), jsonText(kCannotCreateObject), ShimSource());
    QWebEngineScript script;
    script.setName(kScriptName);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    page_.scripts().insert(script);
}

bool PageBridge::answerPrompt(const QUrl& securityOrigin, const QString& payload, QString* result) {
    if (origin_.isEmpty() || originOf(securityOrigin) != origin_) return false;
    const qsizetype newline = payload.indexOf(QLatin1Char('\n'));
    if (newline <= 0) return false;
    const QString token = payload.left(newline);
    std::shared_ptr<ScriptObjects> objects = documents_[token];
    if (!objects) {
        objects = std::make_shared<ScriptObjects>(
            Callers::Untrusted,
            [this, token](qint64 id, const QString& event, const QJsonArray& args) { fire(token, id, event, args); });
        documents_[token] = objects;
        dropOtherDocuments(token);
    }
    // `objects` stays alive for the call even when the document goes meanwhile.
    *result = objects->answer(payload.mid(newline + 1));
    return true;
}

void PageBridge::dropOtherDocuments(const QString& token) {
    for (auto it = documents_.begin(); it != documents_.end();) {
        if (it->first == token) ++it;
        else it = documents_.erase(it);
    }
}

void PageBridge::fire(const QString& token, qint64 id, const QString& event, const QJsonArray& args) {
    page_.runJavaScript(QStringLiteral("window.__jxActiveXFire && window.__jxActiveXFire(%1, %2, %3, %4)")
                            .arg(jsonText(token), QString::number(id), jsonText(event), jsonText(args)));
}

std::size_t PageBridge::objectCount() const {
    std::size_t count = 0;
    for (const auto& [token, objects] : documents_) count += objects->count();
    return count;
}

} // namespace jx::activex
