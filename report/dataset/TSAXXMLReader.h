#pragma once
// The SAX reader over expat: one pass, no tree, events straight to the
// installed handlers. It never loads an external entity or DTD, and refuses
// any document that declares entities, so nothing expands beyond the
// predefined entities and character references.
#include "report/dataset/SAXInterfaces.h"

#include <QString>

#include <memory>

struct XML_ParserStruct;

class TSAXXMLReader {
public:
    TSAXXMLReader();
    ~TSAXXMLReader();
    TSAXXMLReader(const TSAXXMLReader&) = delete;
    TSAXXMLReader& operator=(const TSAXXMLReader&) = delete;

    // The reader holds the handlers until others are installed.
    void putContentHandler(std::shared_ptr<IVBSAXContentHandler> handler) { FContentHandler = std::move(handler); }
    void putErrorHandler(std::shared_ptr<IVBSAXErrorHandler> handler) { FErrorHandler = std::move(handler); }

    // Parses a whole text. The first fatal error (a text that is not
    // well-formed, a refused declaration, a handler that throws) goes to the
    // error handler's fatalError and then fails the parse: jx::Exception with
    // the message as fatalError left it.
    void parse(const QString& text);

private:
    struct ParserDeleter {
        void operator()(XML_ParserStruct* parser) const;
    };
    std::unique_ptr<XML_ParserStruct, ParserDeleter> FParser;
    std::shared_ptr<IVBSAXContentHandler> FContentHandler;
    std::shared_ptr<IVBSAXErrorHandler> FErrorHandler;
    bool FParsing = false;
};
