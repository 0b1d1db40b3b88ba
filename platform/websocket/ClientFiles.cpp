#include "platform/websocket/ClientFiles.h"

#include <QFile>

namespace jx::websocket {

namespace {
QByteArray resource(const QString& name) {
    QFile file(QStringLiteral(":/jx/websocket/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

std::optional<ClientFile> clientFile(const QString& path, const ServerSettings& settings) {
    if (settings.javascriptFiles && path == kScriptPath)
        return ClientFile{"application/javascript; charset=utf-8", resource(QStringLiteral("jxwebsocket.js"))};
    if (settings.htmlFiles && (path == QLatin1String("/") || path == kPagePath))
        return ClientFile{"text/html; charset=utf-8", resource(QStringLiteral("jxwebsocket.html"))};
    return std::nullopt;
}

} // namespace jx::websocket
