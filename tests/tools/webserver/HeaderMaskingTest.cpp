// The request log names the credentials a request carried, never their values.
#include "tools/webserver/HeaderMasking.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* value;
    const char* printed;
};

TEST(HeaderMasking, CookieAndAuthorizationValuesAreMaskedOthersKept) {
    const Case cases[] = {
        {"Cookie", "JSESSIONID=ABC123; theme=blue", "JSESSIONID=***; theme=***"},
        {"cookie", "token=a=b=c", "token=***"},
        {"Cookie", "flag", "flag"},
        {"Set-Cookie", "sid=xyz; Path=/; HttpOnly", "sid=***; Path=/; HttpOnly"},
        {"Authorization", "Basic dXNlcjpwYXNz", "Basic ***"},
        {"AUTHORIZATION", "Bearer eyJhbGciOi.x.y", "Bearer ***"},
        {"Authorization", "secret-without-scheme", "***"},
        {"Proxy-Authorization", "Basic Zm9vOmJhcg==", "Basic ***"},
        {"X-Trace", "追踪=1; a=b", "追踪=1; a=b"},
        {"Content-Type", "text/plain", "text/plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jx::tools::MaskedHeaderValue(c.name, c.value), c.printed) << c.name << ": " << c.value;
}

} // namespace
