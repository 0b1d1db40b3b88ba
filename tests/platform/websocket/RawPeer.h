#pragma once
// A plain TCP peer of the server under test: it writes exactly the bytes a
// test gives it and collects everything the server sends back.
#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <functional>
#include <memory>

namespace jx::websocket::test {

class RawPeer {
public:
    explicit RawPeer(quint16 port, const QHostAddress& address = QHostAddress::LocalHost);

    bool isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray& data);
    // Spins the event loop until `ready` holds for what has arrived.
    bool waitFor(const std::function<bool(const QByteArray&)>& ready, int timeoutMs = 5000);
    bool waitForText(const QByteArray& text, int timeoutMs = 5000);
    bool waitForBytes(qsizetype count, int timeoutMs = 5000);
    bool waitForDisconnect(int timeoutMs = 5000);
    // Takes `count` bytes off the front of what has arrived.
    QByteArray take(qsizetype count);
    // Takes the HTTP response head (through the blank line); empty when none arrives.
    QByteArray takeHead(int timeoutMs = 5000);
    const QByteArray& received() const { return received_; }
    void abort() { socket_.abort(); }
    void close() { socket_.disconnectFromHost(); }
    QTcpSocket& socket() { return socket_; }

private:
    QTcpSocket socket_;
    QByteArray received_;
    bool disconnected_ = false;
};

// Client side of RFC 6455, written out by hand so that the server's bytes are
// checked against the protocol itself.
namespace rfc6455 {
QByteArray handshake(quint16 port, const QByteArray& key, const QByteArray& extraHeaders = {});
QByteArray expectedAccept(const QByteArray& key);
// A masked client frame; `fin` false leaves the message open for continuations.
QByteArray clientFrame(quint8 opcode, const QByteArray& payload, bool fin = true);
struct Frame {
    quint8 opcode = 0;
    bool fin = false;
    QByteArray payload;
};
// Takes one whole server frame off `data` when it holds one.
bool takeFrame(QByteArray& data, Frame& frame);
// Waits for the next server frame of a raw peer and takes it.
bool nextFrame(RawPeer& peer, Frame& frame, int timeoutMs = 5000);
// The next frame that is not a ping.
bool nextNonPing(RawPeer& peer, Frame& frame, int timeoutMs = 5000);
// The close code of a closing frame.
quint16 closeCode(const Frame& frame);
// A raw peer that has finished its handshake (checked); `head` receives the
// server's response head.
std::unique_ptr<RawPeer> handshaken(quint16 port, QByteArray* head = nullptr, const QByteArray& extraHeaders = {});
} // namespace rfc6455

} // namespace jx::websocket::test
