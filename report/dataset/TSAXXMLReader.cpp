#include "report/dataset/TSAXXMLReader.h"

#include "platform/core/Exception.h"
#include "report/dataset/SAXNames.h"

#include <QSysInfo>

#include <expat.h>

#include <algorithm>

namespace {

// Characters handed to expat per call: expat copies what it is given into
// its own buffer, so the text is fed in slices rather than whole.
constexpr qsizetype kSliceChars = 32 * 1024;

const char* nativeUtf16() { return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE"; }

// One parse: the handler to call and the first failure met.
struct Session {
    XML_Parser parser;
    IVBSAXContentHandler* content;
    bool failed = false;
    QString failure;

    void fail(const QString& message) {
        if (failed) return;
        failed = true;
        failure = message;
        XML_StopParser(parser, XML_FALSE);
    }

    // Handlers are C++ and may throw; expat is C and must not see it.
    template <typename Call>
    void deliver(Call&& call) {
        if (failed || !content) return;
        try {
            call();
        } catch (const std::exception& e) {
            fail(jx::messageOf(e));
        } catch (...) {
            fail(QStringLiteral("unknown failure in a data-set XML handler"));
        }
    }
};

QString position(XML_Parser parser) {
    return QStringLiteral("line %1, column %2")
        .arg(XML_GetCurrentLineNumber(parser))
        .arg(XML_GetCurrentColumnNumber(parser) + 1);
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* s = static_cast<Session*>(data);
    s->deliver([&] { s->content->startElement(saxLocalName(name), SAXAttributes(attributes)); });
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
    auto* s = static_cast<Session*>(data);
    s->deliver([&] { s->content->endElement(saxLocalName(name)); });
}

void XMLCALL onCharacters(void* data, const XML_Char* text, int length) {
    auto* s = static_cast<Session*>(data);
    s->deliver([&] { s->content->characters(QUtf8StringView(text, length)); });
}

void XMLCALL onEntityDeclaration(void* data, const XML_Char* name, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*) {
    auto* s = static_cast<Session*>(data);
    s->fail(QStringLiteral("data-set XML must not declare entities (entity '%1' on line %2)")
                .arg(QString::fromUtf8(name))
                .arg(XML_GetCurrentLineNumber(s->parser)));
}

} // namespace

void TSAXXMLReader::ParserDeleter::operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }

TSAXXMLReader::TSAXXMLReader() = default;
TSAXXMLReader::~TSAXXMLReader() = default;

void TSAXXMLReader::parse(const QString& text) {
    if (FParsing) throw jx::Exception(QStringLiteral("the data-set XML reader is already parsing"));
    FParsing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{FParsing};

    // The text is UTF-16 in memory; expat reads it as such, whatever its
    // declaration says.
    if (!FParser) {
        FParser.reset(XML_ParserCreateNS(nativeUtf16(), jx::dataset::kNamespaceSeparator));
    } else if (!XML_ParserReset(FParser.get(), nativeUtf16())) {
        FParser.reset(XML_ParserCreateNS(nativeUtf16(), jx::dataset::kNamespaceSeparator));
    }
    if (!FParser) throw std::bad_alloc();
    XML_Parser parser = FParser.get();

    Session session{parser, FContentHandler.get(), false, QString()};
    XML_SetUserData(parser, &session);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onCharacters);
    XML_SetEntityDeclHandler(parser, onEntityDeclaration);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

    const QChar* data = text.constData();
    qsizetype length = text.size();
    if (length > 0 && data[0] == QChar::ByteOrderMark) {
        ++data;
        --length;
    }
    XML_Status status = XML_STATUS_OK;
    qsizetype at = 0;
    do {
        const qsizetype slice = std::min(kSliceChars, length - at);
        const bool last = at + slice == length;
        status = XML_Parse(parser, reinterpret_cast<const char*>(data + at), int(slice * 2), last);
        at += slice;
    } while (status == XML_STATUS_OK && at < length);

    if (status == XML_STATUS_OK && !session.failed) return;
    QString message = session.failed
                          ? session.failure
                          : QStringLiteral("%1 at %2").arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser))),
                                                           position(parser));
    if (FErrorHandler) FErrorHandler->fatalError(message);
    throw jx::Exception(message);
}
