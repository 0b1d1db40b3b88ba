#include "service/requests/ServicePort.h"

#include "platform/core/Exception.h"
#include "platform/websocket/ServerSettings.h"

namespace jx::service {

quint16 PortFromText(const QString& text) {
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok, 10);
    if (!ok) throw Exception(QStringLiteral("“%1”不是有效的整数").arg(text));
    if (number < 1 || number > 65535)
        throw Exception(QStringLiteral("端口 %1 超出范围（1 到 65535）").arg(number));
    return static_cast<quint16>(number);
}

quint16 FlashPolicyPort() {
    const QString configured = qEnvironmentVariable("JX_FLASH_POLICY_PORT").trimmed();
    if (!configured.isEmpty()) {
        bool ok = false;
        const uint port = configured.toUInt(&ok, 10);
        if (ok && port <= 65535) return static_cast<quint16>(port);
    }
    return websocket::ServerSettings::kFlashPolicyPort;
}

} // namespace jx::service
