#pragma once
// The ActiveX bridge of one browser page. Documents of the trusted origin
// (the web application's) get ActiveXObject and <object classid> elements;
// documents of any other origin get nothing, and their requests are refused.
//
// Calls are synchronous for the page: its script side asks through
// prompt(kPromptMarker, <document token> "\n" <request>), which blocks the
// page until the window answers in QWebEnginePage::javaScriptPrompt (the
// answer may run nested event loops: preview, designer, boxes). The origin
// checked there is the browser's word for the calling frame, never the
// request's. Events reach the page through its main world, on its thread.
#include "platform/activex/ScriptObjects.h"

#include <QObject>
#include <QUrl>
#include <map>
#include <memory>

class QWebEnginePage;

namespace jx::activex {

inline const QString kPromptMarker = QStringLiteral("\x01jx-activex\x01");

class PageBridge : public QObject {
    Q_OBJECT
public:
    // A child of `page`. An invalid or empty origin trusts no page.
    PageBridge(QWebEnginePage& page, const QUrl& trustedOrigin);
    ~PageBridge() override;

    // "scheme://host[:port]" as browsers write origins; empty for none.
    static QString originOf(const QUrl& url);

    // Whether a prompt of the page is the bridge's.
    static bool isBridgePrompt(const QString& message) { return message == kPromptMarker; }
    // Answers a bridge prompt of a frame of `securityOrigin`: true with the
    // answer in `result`, false (the page's prompt() gets null) for a frame
    // of another origin.
    bool answerPrompt(const QUrl& securityOrigin, const QString& payload, QString* result);

    // Objects the current document holds.
    std::size_t objectCount() const;

private:
    void installScript();
    void dropOtherDocuments(const QString& token);
    void fire(const QString& token, qint64 id, const QString& event, const QJsonArray& args);

    QWebEnginePage& page_;
    QString origin_;
    // Objects by document (a token the document's script side made up).
    std::map<QString, std::shared_ptr<ScriptObjects>> documents_;
};

} // namespace jx::activex
