#include "platform/websocket/FlashPolicy.h"

namespace jx::websocket::flash {

QByteArray policyFile(const QString& domain, const QString& ports) {
    const QString text = QStringLiteral(
                             "<?xml version=\"1.0\"?>\n"
                             "<cross-domain-policy>\n"
                             "<allow-access-from domain=\"%1\" to-ports=\"%2\"/>\n"
                             "</cross-domain-policy>\n")
                             .arg(domain.toHtmlEscaped(), ports.toHtmlEscaped());
    QByteArray out = text.toUtf8();
    out += '\0';
    return out;
}

} // namespace jx::websocket::flash
