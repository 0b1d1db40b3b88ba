// The web application's host in the Trusted sites zone.
#include "service/setup/TrustedSites.h"

#include "service/setup/RegistryPaths.h"
#include "tests/service/support/LogCapture.h"
#include "tests/service/support/RegistrySandbox.h"

#include <gtest/gtest.h>

using namespace jx;
using namespace jx::service;
using jx::test::LogLine;
using Sandbox = jx::test::RegistrySandbox;

namespace {

std::vector<std::string> zoneRows() {
    std::vector<std::string> rows;
    for (const QString& action : kTrustedZoneActions) rows.push_back(Sandbox::row(kTrustedZoneKey, action, 0));
    return rows;
}

std::vector<std::string> rangeRows(int n, const QString& ip) {
    const QString key = kRangesKey + QStringLiteral("\\Range") + QString::number(n);
    return {Sandbox::row(key, ":Range", ip), Sandbox::row(key, "https", 2), Sandbox::row(key, "http", 2)};
}

std::vector<std::string> domainRows(const QString& domain) {
    const QString key = kDomainsKey + QLatin1Char('\\') + domain;
    return {Sandbox::row(key, "https", 2), Sandbox::row(key, "http", 2)};
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

TEST(HostOfAddress, CutsSchemePortAndPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://192.168.1.10:8080/nerova/index.jsp", "192.168.1.10"},
        {"https://www.example.com/erp", "www.example.com"},
        {"www.example.com:8443", "www.example.com"},
        {"10.0.0.1/erp/", "10.0.0.1"},
        {"http://erp.example.com", "erp.example.com"},
        {"http://a.b.c/d:e", "a.b.c"},
        {"HTTP://Host.Example.COM:80", "Host.Example.COM"},
        {"http://", ""},
        {"", ""},
    };
    for (const auto& [address, host] : cases) EXPECT_EQ(HostOfAddress(address), host) << address;
}

TEST(IsIPv4Address, FourDecimalPartsUpTo255) {
    const std::pair<const char*, bool> cases[] = {
        {"192.168.1.10", true},   {"0.0.0.0", true},       {"255.255.255.255", true},
        {"1.2.3.4.", true},       {"01.002.3.4", true},    {"1.2.3", false},
        {"1.2.3.4.5", false},     {"1..2.3", false},       {"256.1.1.1", false},
        {"1.2.3.-1", false},      {"a.b.c.d", false},      {"", false},
        {".1.2.3.4", false},      {"1.2.3.4..", false},    {"1.2.3.4a", false},
        {"99999999999.1.1.1", false},
    };
    for (const auto& [host, expected] : cases) EXPECT_EQ(IsIPv4Address(host), expected) << host;
}

TEST(AddTrustedSite, IpAddressBecomesOneRangeEntryThenZoneValues) {
    Sandbox sandbox;
    jx::test::LogCapture log;
    AddTrustedSite(QStringLiteral("http://192.168.1.10:8080/nerova/index.jsp"));
    EXPECT_EQ(sandbox.dump(HKEY_CURRENT_USER), concat({rangeRows(1, "192.168.1.10"), zoneRows()}));

    // The same address again finds its entry; another one takes the next number.
    AddTrustedSite(QStringLiteral("192.168.1.10"));
    AddTrustedSite(QStringLiteral("https://10.0.0.7/"));
    EXPECT_EQ(sandbox.dump(HKEY_CURRENT_USER),
              concat({rangeRows(1, "192.168.1.10"), rangeRows(2, "10.0.0.7"), zoneRows()}));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(sandbox.dump(HKEY_LOCAL_MACHINE).empty());
}

TEST(AddTrustedIPRange, ComparesOnlyEntriesBelowTheFirstFreeNumber) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, QString>> existing;
        std::vector<std::pair<int, QString>> after;
    };
    const Case cases[] = {
        {"already second", {{1, "10.0.0.1"}, {2, "192.168.1.10"}}, {{1, "10.0.0.1"}, {2, "192.168.1.10"}}},
        {"appended", {{1, "10.0.0.1"}, {2, "10.0.0.2"}}, {{1, "10.0.0.1"}, {2, "10.0.0.2"}, {3, "192.168.1.10"}}},
        // Above a gap an equal entry is not seen: the gap takes the address.
        {"gap first", {{1, "10.0.0.1"}, {3, "192.168.1.10"}}, {{1, "10.0.0.1"}, {2, "192.168.1.10"}, {3, "192.168.1.10"}}},
        // Exact text only: no case folding, no number normalising.
        {"other spelling", {{1, "192.168.001.010"}}, {{1, "192.168.001.010"}, {2, "192.168.1.10"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        for (const auto& [n, ip] : c.existing) {
            const QString key = kRangesKey + QStringLiteral("\\Range") + QString::number(n);
            sandbox.writeString(HKEY_CURRENT_USER, key, ":Range", ip);
            sandbox.writeInteger(HKEY_CURRENT_USER, key, "https", 2);
            sandbox.writeInteger(HKEY_CURRENT_USER, key, "http", 2);
        }
        AddTrustedIPRange(QStringLiteral("192.168.1.10"));
        std::vector<std::string> expected;
        for (const auto& [n, ip] : c.after) {
            auto rows = rangeRows(n, ip);
            expected.insert(expected.end(), rows.begin(), rows.end());
        }
        EXPECT_EQ(sandbox.dump(HKEY_CURRENT_USER), expected);
    }
}

TEST(AddTrustedSite, UnreadableRangeEntryIsLoggedAndZoneValuesStillWritten) {
    Sandbox sandbox;
    const QString range1 = kRangesKey + QStringLiteral("\\Range1");
    sandbox.writeInteger(HKEY_CURRENT_USER, range1, ":Range", 7);
    jx::test::LogCapture log;
    AddTrustedSite(QStringLiteral("http://192.168.1.10:8080/"));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{LogLine(
                               "Error", QStringLiteral("添加IP信任站点失败！Registry value ':Range' is not a string"))}));
    EXPECT_EQ(sandbox.dump(HKEY_CURRENT_USER), concat({{Sandbox::row(range1, ":Range", 7)}, zoneRows()}));
}

TEST(AddTrustedSite, HostNameEntersItsDomain) {
    struct Case {
        const char* address;
        const char* domain;  // nullptr: no entry
    };
    const Case cases[] = {
        {"http://www.example.com/erp/index.jsp", "example.com"},   // first label dropped
        {"https://erp.dept.example.com.cn:8443/", "dept.example.com.cn"},
        {"http://example.com/erp", "example.com"},                 // two labels: the whole host
        {"example.com", "example.com"},
        {"http://999.1.1.1:8080/", "1.1.1"},                       // not an IPv4 address
        {"http://1.2.3/", "2.3"},                                  // three numbers: a name
        {"http://localhost:8080/erp", nullptr},                    // no dot: nothing entered
        {"http://", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Sandbox sandbox;
        jx::test::LogCapture log;
        AddTrustedSite(QString::fromUtf8(c.address));
        EXPECT_EQ(sandbox.dump(HKEY_CURRENT_USER), c.domain ? concat({domainRows(c.domain), zoneRows()}) : zoneRows());
        EXPECT_TRUE(sandbox.keyExists(HKEY_CURRENT_USER, kDomainsKey));  // made even when nothing is entered
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(AddTrustedDomain, ExistingEntryIsWrittenAgain) {
    Sandbox sandbox;
    const QString key = kDomainsKey + QStringLiteral("\\example.com");
    sandbox.writeInteger(HKEY_CURRENT_USER, key, "http", 4);
    sandbox.writeInteger(HKEY_CURRENT_USER, key, "ftp", 4);
    AddTrustedDomain(QStringLiteral("www.example.com"));
    EXPECT_EQ(sandbox.dump(HKEY_CURRENT_USER),
              (std::vector<std::string>{Sandbox::row(key, "http", 2), Sandbox::row(key, "ftp", 4),
                                        Sandbox::row(key, "https", 2)}));
}

// A host name is a key name: a backslash in it must not reach other keys.
TEST(AddTrustedDomain, BackslashInHostIsRefusedAndLogged) {
    Sandbox sandbox;
    jx::test::LogCapture log;
    AddTrustedSite(QStringLiteral("http://x.\\Software\\Microsoft\\Windows.CurrentVersion/erp"));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{LogLine(
                  "Error", QStringLiteral("添加信任站点失败！'\\Software\\Microsoft\\Windows.CurrentVersion' is not a valid domain name"))}));
    EXPECT_EQ(sandbox.dump(HKEY_CURRENT_USER), zoneRows());
    EXPECT_TRUE(sandbox.subKeys(HKEY_CURRENT_USER, kDomainsKey).isEmpty());
}
