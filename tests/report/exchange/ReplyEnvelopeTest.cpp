/*
 * Checks parseReplyEnvelope, which turns an XML service reply into text. When there is a root
 * element at top level, it returns the text of the first one. When there is none, it throws with
 * the text of the first errmsg, and a reply with neither gives an empty string. Text that is not
 * well-formed XML, declares entities or names an external DTD is refused with an exception.
 */
#include "platform/core/Exception.h"
#include "report/exchange/ReplyEnvelope.h"

#include <gtest/gtest.h>

using jx::exchange::parseReplyEnvelope;

namespace {

// Builds QStrings from UTF-8 literals, so the Chinese text and the byte-order mark in the cases
// arrive intact.
QString u(const char* text) { return QString::fromUtf8(text); }

} // namespace

TEST(ReplyEnvelope, TheFirstTopLevelRootGivesAllItsText) {
    // The declaration, byte-order mark, comments and surrounding whitespace are skipped. root
    // matches only with exact case and only at top level. Text of all descendants is joined, CRLF
    // becomes LF, and references and CDATA are decoded. Attributes are ignored, as are a later
    // root or errmsg.
    const std::pair<QString, QString> cases[] = {
        {u("<root>abc</root>"), u("abc")},
        {u("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<root>中文</root>"), u("中文")},
        {u("\xEF\xBB\xBF<root>x</root>"), u("x")},
        {u("\r\n <!-- note --><root>x</root>\n"), u("x")},
        {u("<root/>"), QString()},
        {u("<other>x</other>"), QString()},
        {u("<xml><root>nested</root></xml>"), QString()},
        {u("<root>a<b>c<i>d</i></b>e</root>"), u("acde")},
        {u("<root> a \r\n b </root>"), u(" a \n b ")},
        {u("<root>a&amp;b&#20013;&lt;</root>"), u("a&b中<")},
        {u("<root><![CDATA[<x>&y]]></root>"), u("<x>&y")},
        {u("<root attr=\"ignored\">v</root>"), u("v")},
        {u("<root>first</root><root>second</root>"), u("first")},
        {u("<root>ok</root><errmsg>bad</errmsg>"), u("ok")},
        {u("<errmsg>bad</errmsg><root>ok</root>"), u("ok")},
        {u("<Root>case</Root>"), QString()},
    };
    for (const auto& [reply, result] : cases) EXPECT_EQ(parseReplyEnvelope(reply), result) << reply.toStdString();
}

TEST(ReplyEnvelope, AnErrmsgWithoutRootFailsWithItsText) {
    // Only the first errmsg counts, with its descendants' text joined.
    const std::pair<QString, QString> cases[] = {
        {u("<errmsg>模板不存在</errmsg>"), u("模板不存在")},
        {u("<errmsg>a<b>b</b></errmsg><errmsg>second</errmsg>"), u("ab")},
        {u("<other/><errmsg>x</errmsg>"), u("x")},
    };
    for (const auto& [reply, message] : cases) {
        try {
            parseReplyEnvelope(reply);
            ADD_FAILURE() << "accepted " << reply.toStdString();
        } catch (const jx::Exception& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

TEST(ReplyEnvelope, RefusesWhatIsNotXmlAndEveryEntityDeclaration) {
    const QString laughs = u("<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                             "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                             "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
                             "<root>&lol3;</root>");
    // Covers an empty string, plain text, unclosed or surrounding content, an undefined entity,
    // internal and external DTDs and a nested entity expansion; each must throw with a non-empty
    // message rather than return text.
    const QString cases[] = {
        QString(),
        u("   "),
        u("Internal Server Error"),
        u("<root>unclosed"),
        u("<root>x</root>trailing text"),
        u("text first<root>x</root>"),
        u("<root>&undefined;</root>"),
        u("<!DOCTYPE root [<!ENTITY e \"v\">]><root>&e;</root>"),
        u("<!DOCTYPE root SYSTEM \"file:///etc/passwd\"><root>x</root>"),
        laughs,
        u("<?xml version=\"1.0\"?>"),
        u("{\"root\":\"json\"}"),
    };
    for (const auto& reply : cases) {
        try {
            const QString result = parseReplyEnvelope(reply);
            ADD_FAILURE() << "accepted " << reply.toStdString() << " as " << result.toStdString();
        } catch (const jx::Exception& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}
