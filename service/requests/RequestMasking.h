#pragma once
// Request texts reach the service log, the protocol log and boxes on screen;
// the headers a page passes on to the web server (cookies, tokens) and the
// query values of its own URLs must not.
#include <QString>

namespace jx::service {

inline const QString kMaskedValue = QStringLiteral("***");

// The request text with "***" in place of
// - every value inside a "headers" member (any depth, name compared without
//   case), except the header names themselves;
// - the query values of `servicepath` and every value of
//   `serviceParameters.parameters` (the parameter names stay).
// A JSON text with something to mask comes back re-serialised (members in
// their order); any other JSON text comes back unchanged. A text that is not
// JSON, or nests too deeply to be a request, is masked as MaskUnparsedText
// says (UnparsedMasking.h).
QString MaskRequestText(const QString& text);

// MaskRequestText, cut to what one log line holds (log::CapLogText).
QString MaskRequestLogText(const QString& text);

// MaskRequestLogText for a server whose protocol log and message handler
// log the same received text one after the other: the text is masked once
// for both. Only the very string last masked (a shared copy of it, as the
// server hands on) is taken from the last result; an equal text is masked anew.
class RequestLogMasker {
public:
    QString operator()(const QString& text);

private:
    QString text_;
    QString masked_;
};

} // namespace jx::service
