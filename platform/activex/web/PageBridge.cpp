#include "platform/activex/web/PageBridge.h"

#include "platform/activex/CallFailure.h"
#include "platform/activex/ShimSource.h"

#include <QFile>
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
    // The objects of a document go once the document is gone: looked at
    // whenever a document is loaded into the top frame or a new one asks.
    connect(&page_, &QWebEnginePage::loadStarted, this, [this] { seenAtLoadStart_ = documentsSeen_; });
    connect(&page_, &QWebEnginePage::loadFinished, this, [this] { sweep(true); });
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
    QFile page(QStringLiteral(":/jx/activex/page.js"));
    if (!page.open(QIODevice::ReadOnly)) return;
    const QString source = QStringLiteral("(%1)(%2, %3, %4, %5);\n")
                               .arg(QString::fromUtf8(page.readAll()), jsonText(origin_), jsonText(kPromptMarker),
                                    jsonText(kCannotCreateObject), ShimSource());
    QWebEngineScript script;
    script.setName(kScriptName);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    page_.scripts().insert(script);
}

bool PageBridge::answerPrompt(const QUrl& securityOrigin, const QString& payload, QString* result) {
    if (origin_.isEmpty() || originOf(securityOrigin) != origin_) return false;
    const qsizetype newline = payload.indexOf(QLatin1Char('\n'));
    if (newline <= 0) return false;
    const QString token = payload.left(newline);
    Document& document = documents_[token];
    if (!document.objects) {
        document.objects = std::make_shared<ScriptObjects>(
            Callers::Untrusted,
            [this, token](qint64 id, const QString& event, const EventArgs& args) {
                fire(token, id, event, args.toJson());
            });
        document.seen = ++documentsSeen_;
        sweep(false);
    }
    const std::shared_ptr<ScriptObjects> objects = document.objects;
    // `objects` stays alive for the call even when the document goes meanwhile.
    *result = objects->answer(payload.mid(newline + 1));
    return true;
}

void PageBridge::sweep(bool topLoaded) {
    // Only a top document of the trusted origin can list the frames'
    // documents. Under any other, the documents from before its load go
    // once it is loaded, and those of its own frames stay.
    if (originOf(page_.url()) != origin_) {
        if (topLoaded) dropDocumentsExcept({}, seenAtLoadStart_);
        return;
    }
    const quint64 before = documentsSeen_;
    page_.runJavaScript(QStringLiteral("window.__jxActiveXTokens ? window.__jxActiveXTokens() : []"),
                        [self = QPointer(this), before](const QVariant& alive) {
                            if (self) self->dropDocumentsExcept(alive.toStringList(), before);
                        });
}

void PageBridge::dropDocumentsExcept(const QStringList& alive, quint64 seenBefore) {
    for (auto it = documents_.begin(); it != documents_.end();) {
        // A document that first asked after the list was taken is alive.
        if (it->second.seen > seenBefore || alive.contains(it->first)) ++it;
        else it = documents_.erase(it);
    }
}

void PageBridge::fire(const QString& token, qint64 id, const QString& event, const QJsonArray& args) {
    page_.runJavaScript(QStringLiteral("window.__jxActiveXFire && window.__jxActiveXFire(%1, %2, %3, %4)")
                            .arg(jsonText(token), QString::number(id), jsonText(event), jsonText(args)));
}

std::size_t PageBridge::objectCount() const {
    std::size_t count = 0;
    for (const auto& [token, document] : documents_) count += document.objects->count();
    return count;
}

} // namespace jx::activex
