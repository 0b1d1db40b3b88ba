// Items of the launcher bar's texts, and the command line it starts us with.
#include "service/browser/CommaText.h"
#include "service/browser/LauncherArguments.h"

#include <gtest/gtest.h>

using namespace jx::service;

namespace {

TEST(CommaText, SplitAsTheBarWritesThem) {
    struct Case {
        const char* text;
        QStringList items;
    };
    const Case cases[] = {
        {"最大化", {"最大化"}},
        {"80,0,1200,900", {"80", "0", "1200", "900"}},
        {"  80 , 0,1200,900  ", {"80", "0", "1200", "900"}},
        {"a b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"a, ", {"a"}},
        {",a", {"", "a"}},
        {"\"a b,c\",d", {"a b,c", "d"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"open", {"open"}},
        {"\"x\"y", {"x", "y"}},
        {"http://h/p?a=1&b=2", {"http://h/p?a=1&b=2"}},
        {"http://h/a b", {"http://h/a", "b"}},
        {"   ", {}},
        {"\t1,\n2", {"1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitCommaText(QString::fromUtf8(c.text)), c.items);
    }
}

TEST(CommaText, EndsAtANul) {
    EXPECT_EQ(SplitCommaText(QStringLiteral("1,2") + QChar(0) + QStringLiteral(",3")), (QStringList{"1", "2"}));
}

TEST(LauncherArgumentsParse, ModeRectangleAndUrl) {
    struct Case {
        QStringList arguments;
        bool launcherBar;
        bool placed;
        TRect bar;
        QString url;
    };
    const Case cases[] = {
        {{}, false, false, {}, {}},
        {{"0", "0", "80"}, false, false, {}, {}},
        {{"0", "0", "80", "600"}, true, true, {0, 0, 80, 600}, {}},
        {{"0", "0", "80", "600", "http://h/"}, true, true, {0, 0, 80, 600}, "http://h/"},
        {{"-5", "+7", "80", "600", "u", "extra"}, true, true, {-5, 7, 80, 600}, "u"},
        {{"a", "0", "80", "600", "u"}, true, false, {0, 0, 300, 500}, {}},
        {{"0", "0", "80", "99999999999", "u"}, true, false, {0, 0, 300, 500}, {}},
        {{"0", "0", "80", "", "u"}, true, false, {0, 0, 300, 500}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const LauncherArguments parsed = ParseLauncherArguments(c.arguments);
        EXPECT_EQ(parsed.launcherBar, c.launcherBar);
        EXPECT_EQ(parsed.placed, c.placed);
        EXPECT_EQ(parsed.bar, c.bar);
        EXPECT_EQ(parsed.url, c.url);
    }
}

} // namespace
