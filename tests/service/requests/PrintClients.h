#pragma once
// Pages of the print service in tests: an RFC 6455 client on Qt WebSockets
// and a draft-76 client written out byte by byte, each collecting the texts
// the service sends back. Also a free port of 127.0.0.1.
#include <QByteArray>
#include <QStringList>
#include <QTcpSocket>
#include <QWebSocket>

namespace jx::test {

// A port nobody listens on at the moment of the call.
quint16 FreeLocalPort();

class PrintClient {
public:
    explicit PrintClient(quint16 port);
    bool isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    void send(const QString& text);
    // Spins the event loop until `count` replies have arrived.
    bool waitForReplies(qsizetype count, int timeoutMs = 10000);
    const QStringList& replies() const { return replies_; }
    QWebSocket& socket() { return socket_; }

private:
    QWebSocket socket_;
    QStringList replies_;
};

class Draft76Client {
public:
    explicit Draft76Client(quint16 port);
    bool isConnected() const { return handshaken_; }
    void send(const QString& text);
    bool waitForReplies(qsizetype count, int timeoutMs = 10000);
    const QStringList& replies() const { return replies_; }
    // Drops the connection without a closing frame.
    void abort() { socket_.abort(); }

private:
    void received();

    QTcpSocket socket_;
    QByteArray buffer_;
    bool handshaken_ = false;
    QStringList replies_;
};

} // namespace jx::test
