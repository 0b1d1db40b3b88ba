#pragma once
// The ActiveX bridge of one browser page. Documents of the trusted origin
// (the web application's), in the top frame or in frames, get ActiveXObject
// and <object classid> elements; documents of any other origin get nothing,
// and their requests are refused.
//
// Calls are synchronous for the page: its script side asks through
// prompt(kPromptMarker, <document token> "\n" <request>), which blocks the
// page until the window answers in QWebEnginePage::javaScriptPrompt (the
// answer may run nested event loops: preview, designer, boxes). The origin
// checked there is the browser's word for the calling frame, never the
// request's. Events reach the page through its main world, on its thread:
// through the top document to the frame they belong to, so frames under a
// top document of another origin get no events.
#include "platform/activex/ScriptObjects.h"

#include <QObject>
#include <QStringList>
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
    struct Document {
        std::shared_ptr<ScriptObjects> objects;
        quint64 seen = 0;  // when it first asked, counted in documentsSeen_
    };

    void installScript();
    void sweep(bool topLoaded);
    void dropDocumentsExcept(const QStringList& alive, quint64 seenBefore);
    void fire(const QString& token, qint64 id, const QString& event, const QJsonArray& args);

    QWebEnginePage& page_;
    QString origin_;
    // Objects by document (a token the document's script side made up), in
    // the top frame and in frames of the trusted origin.
    std::map<QString, Document> documents_;
    quint64 documentsSeen_ = 0;
    quint64 seenAtLoadStart_ = 0;
};

} // namespace jx::activex
