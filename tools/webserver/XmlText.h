#pragma once
// XML text of the server's replies: escaping and the reply envelope.
#include <string>
#include <string_view>

namespace jx::tools {

inline constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Character data or an attribute value (double-quoted) as XML text. Markup
// characters become entity references; CR (and in attributes tab and LF)
// become character references so that a reader gets them back unchanged;
// invalid UTF-8 and characters XML 1.0 cannot carry become U+FFFD.
std::string escapeXmlText(std::string_view utf8);
std::string escapeXmlAttribute(std::string_view utf8);

// Complete reply documents of the envelope.
std::string rootReply(std::string_view text);    // <root>text</root>
std::string errmsgReply(std::string_view text);  // <errmsg>text</errmsg>

// Number of UTF-16 code units of a UTF-8 text (invalid bytes count one each).
std::size_t utf16Length(std::string_view utf8);

} // namespace jx::tools
