#include "platform/websocket/HttpRequest.h"

#include <QUrl>
#include <QUrlQuery>

namespace jx::websocket {

namespace {

bool isToken(const QByteArray& text) {
    if (text.isEmpty()) return false;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 32 || u >= 127 || c == ':') return false;
    }
    return true;
}

} // namespace

QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

bool HttpRequest::hasHeader(const QByteArray& name) const {
    for (const auto& entry : headers)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool HttpRequest::headerHasToken(const QByteArray& name, const QByteArray& token) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0) continue;
        for (const QByteArray& part : value.split(',')) {
            QByteArray item = part.trimmed();
            // Media types carry parameters: "text/event-stream; charset=utf-8".
            if (const qsizetype semicolon = item.indexOf(';'); semicolon >= 0) item = item.left(semicolon).trimmed();
            if (item.compare(token, Qt::CaseInsensitive) == 0) return true;
        }
    }
    return false;
}

QString HttpRequest::path() const {
    const qsizetype query = target.indexOf('?');
    return QUrl::fromPercentEncoding(query < 0 ? target : target.left(query));
}

QString HttpRequest::queryValue(const QString& key) const {
    const qsizetype query = target.indexOf('?');
    if (query < 0) return {};
    const QUrlQuery items(QString::fromLatin1(target.mid(query + 1)));
    return items.queryItemValue(key, QUrl::FullyDecoded);
}

std::optional<qsizetype> httpHeadLength(const QByteArray& data) {
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0) return std::nullopt;
    return end + 4;
}

std::optional<HttpRequest> parseHttpRequest(const QByteArray& data) {
    const auto length = httpHeadLength(data);
    if (!length) return std::nullopt;
    HttpRequest request;
    request.headLength = *length;
    const QList<QByteArray> lines = data.left(*length - 4).split('\n');

    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || !requestLine[1].startsWith('/') ||
        !requestLine[2].startsWith("HTTP/"))
        return std::nullopt;
    request.method = requestLine[0];
    request.target = requestLine[1];
    request.version = requestLine[2];

    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) return std::nullopt;
        const QByteArray name = line.left(colon);
        if (!isToken(name)) return std::nullopt;
        request.headers.append({name, line.mid(colon + 1).trimmed()});
    }
    return request;
}

QByteArray httpResponse(int status, const QByteArray& reason, const QByteArray& contentType, const QByteArray& body,
                        const QList<QPair<QByteArray, QByteArray>>& extraHeaders) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    if (!contentType.isEmpty()) out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto& [name, value] : extraHeaders) out += name + ": " + value + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += body;
    return out;
}

} // namespace jx::websocket
