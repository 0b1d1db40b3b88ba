#pragma once
// The registry keys and values the set-up writes, as Internet Explorer and
// the autostart list know them.
#include "platform/registry/Registry.h"

#include <QString>
#include <QStringList>

namespace jx::service {

// Every key is opened for reading and writing in the 64-bit view.
constexpr std::uint32_t kSetupAccess = KEY_READ | KEY_WRITE | KEY_WOW64_64KEY;

inline const QString kRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
inline const QString kBrowserEmulationKey =
    QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION");
inline const QString kWebSocketConnectionsKey = QStringLiteral(
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_WEBSOCKET_MAXCONNECTIONSPERSERVER");
inline const QString kInternetExplorerKey = QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer");
inline const QString kRangesKey =
    QStringLiteral("SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\INTERNET SETTINGS\\ZONEMAP\\RANGES");
inline const QString kDomainsKey =
    QStringLiteral("SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\INTERNET SETTINGS\\ZONEMAP\\Domains");
inline const QString kTrustedZoneKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Zones\\2");
inline const QString kNewWindowsKey = QStringLiteral("Software\\Microsoft\\Internet Explorer\\New Windows");

inline const QString kBrowserProcessName = QStringLiteral("iexplore.exe");
constexpr std::int32_t kWebSocketConnectionsPerServer = 100;

// Zone map data that puts a protocol of a site into the Trusted sites zone.
constexpr std::int32_t kTrustedZone = 2;

// URL actions of the Trusted sites zone that the pages need, in the order
// they are written; 0 allows each.
inline const QStringList kTrustedZoneActions{
    QStringLiteral("1001"), QStringLiteral("1004"), QStringLiteral("1200"), QStringLiteral("1201"),
    QStringLiteral("1209"), QStringLiteral("120A"), QStringLiteral("120B"), QStringLiteral("1405"),
    QStringLiteral("1406"), QStringLiteral("1407"), QStringLiteral("2102"), QStringLiteral("2201"),
    QStringLiteral("1409")};

} // namespace jx::service
