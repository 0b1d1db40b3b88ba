#pragma once
// The files the server answers over plain HTTP: a small script client for
// pages (WebSocket, else server-sent events) and a page that tries it out.
#include "platform/websocket/ServerSettings.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace jx::websocket {

inline const QString kScriptPath = QStringLiteral("/jxwebsocket.js");
inline const QString kPagePath = QStringLiteral("/jxwebsocket.html");

struct ClientFile {
    QByteArray contentType;
    QByteArray content;
};

// The file for a request path, when the settings let the server serve it.
std::optional<ClientFile> clientFile(const QString& path, const ServerSettings& settings);

} // namespace jx::websocket
