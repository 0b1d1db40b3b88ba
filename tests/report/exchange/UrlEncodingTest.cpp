#include "report/exchange/UrlEncoding.h"

#include <gtest/gtest.h>

using jx::exchange::requestUrl;
using jx::exchange::urlEncode;

namespace {

struct Case {
    QString text;
    QString encoded;
};

} // namespace

TEST(UrlEncode, WritesEachCharacterByTheQueryValueTable) {
    const Case cases[] = {
        {QStringLiteral("a b"), QStringLiteral("a+b")},
        {QStringLiteral("+&/"), QStringLiteral("%2B%26%2F")},
        {QStringLiteral("中"), QStringLiteral("%E4%B8%AD")},
        {QStringLiteral("AZaz09@!$'()*-._"), QStringLiteral("AZaz09@!$'()*-._")},
        {QStringLiteral("~%=?#\"<>"), QStringLiteral("%7E%25%3D%3F%23%22%3C%3E")},
        {QString::fromUtf8("\t\x01\x7F"), QStringLiteral("%09%01%7F")},
        {QStringLiteral("é"), QStringLiteral("%C3%A9")},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("%F0%9F%98%80")},
        {QString(), QString()},
        {QStringLiteral(R"({"billno":"单号 1","rptid":"r&1"})"),
         QStringLiteral("%7B%22billno%22%3A%22%E5%8D%95%E5%8F%B7+1%22%2C%22rptid%22%3A%22r%261%22%7D")},
    };
    for (const auto& c : cases) EXPECT_EQ(urlEncode(c.text), c.encoded) << c.text.toStdString();
}

TEST(RequestUrl, EscapesOnlyWhatAUrlCannotCarry) {
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("http://127.0.0.1:80/jx/formservice?service=print.getSchema&a=1"),
         "http://127.0.0.1:80/jx/formservice?service=print.getSchema&a=1"},
        {QStringLiteral("http://h/p?a=b c&d=中"), "http://h/p?a=b%20c&d=%E4%B8%AD"},
        {QStringLiteral("http://h/p?x=%41+%2B&y=a#b"), "http://h/p?x=%41+%2B&y=a%23b"},
        {QStringLiteral("http://h/p?q=<\"|\\^`{}>"), "http://h/p?q=%3C%22%7C%5C%5E%60%7B%7D%3E"},
        {QStringLiteral("http://h/p?q=\r\n"), "http://h/p?q=%0D%0A"},
    };
    for (const auto& [url, bytes] : cases) EXPECT_EQ(requestUrl(url), bytes) << url.toStdString();
}
