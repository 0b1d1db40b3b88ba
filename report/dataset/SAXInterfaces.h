#pragma once
// What the SAX reader tells its handlers: element starts and ends by local
// name (any namespace prefix dropped) with the attribute list, character
// data in document order, and errors whose message the handler may replace.
// Names and text arrive as UTF-8, as the reader decodes them.
#include <QString>
#include <QUtf8StringView>

class SAXAttributes {
public:
    // Pairs of expanded name and value, ended by a null name.
    explicit SAXAttributes(const char* const* pairs);

    int length() const { return FCount; }
    QUtf8StringView localName(int index) const;
    QString value(int index) const;

private:
    const char* const* FPairs;
    int FCount = 0;
};

class IVBSAXContentHandler {
public:
    virtual ~IVBSAXContentHandler() = default;
    // A handler that throws ends the parse with the exception's message.
    virtual void startElement(QUtf8StringView localName, const SAXAttributes& attributes) = 0;
    virtual void endElement(QUtf8StringView localName) = 0;
    virtual void characters(QUtf8StringView text) = 0;
};

class IVBSAXErrorHandler {
public:
    virtual ~IVBSAXErrorHandler() = default;
    // A recoverable error; the parse goes on.
    virtual void error(QString& message) = 0;
    // The error that ends the parse; the parse fails with the message as it
    // stands afterwards.
    virtual void fatalError(QString& message) = 0;
    virtual void ignorableWarning(QString& message) = 0;
};

// The local part of a name the reader reports.
QUtf8StringView saxLocalName(const char* expandedName);
