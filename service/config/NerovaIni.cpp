#include "service/config/NerovaIni.h"

namespace jx::service {

NerovaIni::NerovaIni(const QString& programFolder) : ini_(programFolder + QStringLiteral("/nerova.ini")) {}

QString NerovaIni::serverAddress() const { return ini_.readString(kServerSection, kAddressKey, QString()); }

QString NerovaIni::webSocketPort() const {
    return ini_.readString(kSystemSection, kWebSocketPortKey, kDefaultWebSocketPort);
}

QString NerovaIni::allowResize() const { return ini_.readString(kSystemSection, kAllowResizeKey, kDefaultAllowResize); }

QString NerovaIni::desCheckKey() const { return ini_.readString(kSystemSection, kDesCheckKeyKey, kDefaultDesCheckKey); }

void NerovaIni::setServerAddress(const QString& address) { ini_.writeString(kServerSection, kAddressKey, address); }

void NerovaIni::setWebSocketPort(const QString& port) { ini_.writeString(kSystemSection, kWebSocketPortKey, port); }

} // namespace jx::service
