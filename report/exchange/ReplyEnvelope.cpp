#include "report/exchange/ReplyEnvelope.h"

#include "platform/core/Exception.h"

#include <expat.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace jx::exchange {

namespace {

// The reply is parsed inside a wrapper element so that several top-level
// elements are accepted; its name cannot clash with the reply's because the
// reply's own elements are only ever looked at one level below it. A document
// type declaration cannot stand inside an element, so a reply with a DTD (and
// with it any entity declaration) is refused by the parser itself.
constexpr char kWrapperOpen[] = "<jx-reply>";
constexpr char kWrapperClose[] = "</jx-reply>";

struct ParserDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ParserPtr = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter>;

enum class Capture { None, Root, ErrMsg };

struct EnvelopeState {
    XML_Parser parser = nullptr;
    int depth = 0;                // 1 inside the wrapper, 2 inside a top-level element
    Capture capturing = Capture::None;
    std::optional<std::string> root;
    std::optional<std::string> errmsg;
    bool elementSeen = false;
    QString refusal;              // set when the handlers stop the parser
};

void refuse(EnvelopeState& state, const QString& why) {
    if (state.refusal.isEmpty()) state.refusal = why;
    XML_StopParser(state.parser, XML_FALSE);
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char**) {
    auto& s = *static_cast<EnvelopeState*>(data);
    ++s.depth;
    if (s.depth != 2) return;
    s.elementSeen = true;
    if (!s.root && std::strcmp(name, "root") == 0) {
        s.root.emplace();
        s.capturing = Capture::Root;
    } else if (!s.errmsg && std::strcmp(name, "errmsg") == 0) {
        s.errmsg.emplace();
        s.capturing = Capture::ErrMsg;
    }
}

void XMLCALL onEnd(void* data, const XML_Char*) {
    auto& s = *static_cast<EnvelopeState*>(data);
    if (s.depth == 2) s.capturing = Capture::None;
    --s.depth;
}

void XMLCALL onText(void* data, const XML_Char* text, int length) {
    auto& s = *static_cast<EnvelopeState*>(data);
    if (s.depth == 1) {
        // Character data between top-level elements: only white space belongs there.
        for (int i = 0; i < length; ++i) {
            const char c = text[i];
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                refuse(s, QStringLiteral("回复不是 XML 文档：元素之外有文本"));
                return;
            }
        }
        return;
    }
    if (s.capturing == Capture::Root) s.root->append(text, static_cast<std::size_t>(length));
    if (s.capturing == Capture::ErrMsg) s.errmsg->append(text, static_cast<std::size_t>(length));
}

// The XML declaration may only stand at the very start of a document, so it
// is taken off before the reply goes inside the wrapper. The text arrives
// decoded already; the declaration's encoding has no say.
std::string withoutDeclaration(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (text.rfind("<?xml", 0) == 0 && text.size() > 5 &&
        (text[5] == ' ' || text[5] == '\t' || text[5] == '\r' || text[5] == '\n')) {
        const auto end = text.find("?>");
        if (end != std::string::npos) text.erase(0, end + 2);
    }
    return text;
}

} // namespace

QString parseReplyEnvelope(const QString& reply) {
    const std::string body = withoutDeclaration(reply.toStdString());

    ParserPtr parser(XML_ParserCreate("UTF-8"));
    if (!parser) throw Exception(QStringLiteral("无法创建 XML 解析器"));
    EnvelopeState state;
    state.parser = parser.get();
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    // No external entity handler: nothing is ever loaded from outside.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    const auto feed = [&](const char* bytes, std::size_t size, bool last) {
        return XML_Parse(parser.get(), bytes, static_cast<int>(size), last ? XML_TRUE : XML_FALSE) ==
               XML_STATUS_OK;
    };
    const bool ok = feed(kWrapperOpen, sizeof kWrapperOpen - 1, false) && feed(body.data(), body.size(), false) &&
                    feed(kWrapperClose, sizeof kWrapperClose - 1, true);
    if (!state.refusal.isEmpty()) throw Exception(state.refusal);
    if (!ok) {
        throw Exception(QStringLiteral("回复不是有效的 XML：%1（第 %2 行）")
                            .arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser.get()))))
                            .arg(XML_GetCurrentLineNumber(parser.get())));
    }
    if (!state.elementSeen) throw Exception(QStringLiteral("回复不是 XML 文档：没有元素"));

    if (state.root) return QString::fromStdString(*state.root);
    if (state.errmsg) throw Exception(QString::fromStdString(*state.errmsg));
    return {};
}

} // namespace jx::exchange
