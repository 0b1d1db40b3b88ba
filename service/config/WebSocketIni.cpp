#include "service/config/WebSocketIni.h"

#include "service/config/NerovaIni.h"

#include <QRegularExpression>

#include <limits>

namespace jx::service {

namespace {

// The number of the key, when it is one from 0 to `max`.
std::optional<qint64> readNumber(const IniFile& ini, const QString& key, qint64 max) {
    bool ok = false;
    const qint64 value = ini.readString(kSystemSection, key, QString()).trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > max) return std::nullopt;
    return value;
}

} // namespace

void ApplyWebSocketIni(const NerovaIni& nerova, const QString& serverAddress, websocket::ServerSettings& settings) {
    const IniFile ini(nerova.path());
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    settings.allowedOrigins = ini.readString(kSystemSection, kWebSocketOriginsKey, QString())
                                  .split(separators, Qt::SkipEmptyParts);
    if (!serverAddress.trimmed().isEmpty()) settings.allowedOrigins.prepend(serverAddress.trimmed());

    constexpr qint64 kMegabyte = 1024 * 1024;
    constexpr qint64 kMaxInt = std::numeric_limits<int>::max();
    if (const auto value = readNumber(ini, kWebSocketMaxConnectionsKey, kMaxInt)) settings.maxConnections = int(*value);
    if (const auto value = readNumber(ini, kWebSocketHeldPerConnectionKey, kMaxInt))
        settings.maxHeldBytesPerConnection = *value * kMegabyte;
    if (const auto value = readNumber(ini, kWebSocketHeldTotalKey, kMaxInt))
        settings.maxHeldBytesTotal = *value * kMegabyte;
    if (const auto value = readNumber(ini, kWebSocketIdleSecondsKey, kMaxInt / 1000))
        settings.idleTimeoutMs = int(*value * 1000);
}

} // namespace jx::service
