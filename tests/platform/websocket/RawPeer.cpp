#include "RawPeer.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

namespace jx::websocket::test {

RawPeer::RawPeer(quint16 port, const QHostAddress& address) {
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { received_ += socket_.readAll(); });
    QObject::connect(&socket_, &QTcpSocket::disconnected, [this] { disconnected_ = true; });
    socket_.connectToHost(address, port);
    (void)QTest::qWaitFor([this] { return socket_.state() == QAbstractSocket::ConnectedState ||
                                    socket_.state() == QAbstractSocket::UnconnectedState; },
                    5000);
}

void RawPeer::send(const QByteArray& data) {
    socket_.write(data);
    socket_.flush();
}

bool RawPeer::waitFor(const std::function<bool(const QByteArray&)>& ready, int timeoutMs) {
    return QTest::qWaitFor([&] { return ready(received_); }, timeoutMs);
}

bool RawPeer::waitForText(const QByteArray& text, int timeoutMs) {
    return waitFor([&](const QByteArray& data) { return data.contains(text); }, timeoutMs);
}

bool RawPeer::waitForBytes(qsizetype count, int timeoutMs) {
    return waitFor([&](const QByteArray& data) { return data.size() >= count; }, timeoutMs);
}

bool RawPeer::waitForDisconnect(int timeoutMs) {
    return QTest::qWaitFor([this] { return disconnected_ || socket_.state() == QAbstractSocket::UnconnectedState; },
                           timeoutMs);
}

QByteArray RawPeer::take(qsizetype count) {
    const QByteArray front = received_.left(count);
    received_.remove(0, front.size());
    return front;
}

QByteArray RawPeer::takeHead(int timeoutMs) {
    if (!waitForText("\r\n\r\n", timeoutMs)) return {};
    return take(received_.indexOf("\r\n\r\n") + 4);
}

namespace rfc6455 {

QByteArray handshake(quint16 port, const QByteArray& key, const QByteArray& extraHeaders) {
    return "GET /print HTTP/1.1\r\n"
           "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n"
           "Upgrade: websocket\r\n"
           "Connection: Upgrade\r\n"
           "Sec-WebSocket-Key: " + key + "\r\n"
           "Sec-WebSocket-Version: 13\r\n" +
           extraHeaders + "\r\n";
}

QByteArray expectedAccept(const QByteArray& key) {
    return QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
}

QByteArray clientFrame(quint8 opcode, const QByteArray& payload, bool fin) {
    QByteArray frame;
    frame += char((fin ? 0x80 : 0x00) | opcode);
    const qsizetype size = payload.size();
    if (size < 126) {
        frame += char(0x80 | size);
    } else if (size < 65536) {
        frame += char(0x80 | 126);
        frame += char(size >> 8);
        frame += char(size & 0xFF);
    } else {
        frame += char(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8) frame += char((quint64(size) >> shift) & 0xFF);
    }
    const quint32 mask = QRandomGenerator::global()->generate();
    const char maskBytes[4] = {char(mask >> 24), char(mask >> 16), char(mask >> 8), char(mask)};
    frame.append(maskBytes, 4);
    for (qsizetype i = 0; i < size; ++i) frame += char(payload[i] ^ maskBytes[i % 4]);
    return frame;
}

bool takeFrame(QByteArray& data, Frame& frame) {
    if (data.size() < 2) return false;
    const auto first = quint8(data[0]);
    const auto second = quint8(data[1]);
    quint64 length = second & 0x7F;
    qsizetype pos = 2;
    if (length == 126) {
        if (data.size() < 4) return false;
        length = (quint8(data[2]) << 8) | quint8(data[3]);
        pos = 4;
    } else if (length == 127) {
        if (data.size() < 10) return false;
        length = 0;
        for (int i = 0; i < 8; ++i) length = (length << 8) | quint8(data[2 + i]);
        pos = 10;
    }
    if (second & 0x80) return false;  // a server never masks
    if (quint64(data.size() - pos) < length) return false;
    frame.fin = first & 0x80;
    frame.opcode = first & 0x0F;
    frame.payload = data.mid(pos, qsizetype(length));
    data.remove(0, pos + qsizetype(length));
    return true;
}

bool nextFrame(RawPeer& peer, Frame& frame, int timeoutMs) {
    QByteArray copy;
    const bool ok = peer.waitFor([&](const QByteArray& data) {
        copy = data;
        return takeFrame(copy, frame);
    }, timeoutMs);
    if (ok) peer.take(peer.received().size() - copy.size());
    return ok;
}

bool nextNonPing(RawPeer& peer, Frame& frame, int timeoutMs) {
    do
        if (!nextFrame(peer, frame, timeoutMs)) return false;
    while (frame.opcode == 0x9);
    return true;
}

quint16 closeCode(const Frame& frame) {
    if (frame.opcode != 0x8 || frame.payload.size() < 2) return 0;
    return quint16((quint8(frame.payload[0]) << 8) | quint8(frame.payload[1]));
}

std::unique_ptr<RawPeer> handshaken(quint16 port, QByteArray* head, const QByteArray& extraHeaders) {
    auto peer = std::make_unique<RawPeer>(port);
    const QByteArray key = QByteArray("jx-test-key-0001").toBase64();
    peer->send(handshake(port, key, extraHeaders));
    const QByteArray answer = peer->takeHead();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 101")) << answer.constData();
    EXPECT_TRUE(answer.contains("Sec-WebSocket-Accept: " + expectedAccept(key))) << answer.constData();
    if (head) *head = answer;
    return peer;
}

} // namespace rfc6455
} // namespace jx::websocket::test
