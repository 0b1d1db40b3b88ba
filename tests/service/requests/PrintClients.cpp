#include "PrintClients.h"

#include <QCryptographicHash>
#include <QTcpServer>
#include <QTest>

namespace jx::test {

quint16 FreeLocalPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

PrintClient::PrintClient(quint16 port) {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) { replies_ << text; });
    bool failed = false;
    const QMetaObject::Connection watch =
        QObject::connect(&socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error),
                         [&failed](QAbstractSocket::SocketError) { failed = true; });
    socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
    (void)QTest::qWaitFor([&] { return failed || socket_.state() == QAbstractSocket::ConnectedState; }, 10000);
    QObject::disconnect(watch);
}

void PrintClient::send(const QString& text) {
    socket_.sendTextMessage(text);
    socket_.flush();
}

bool PrintClient::waitForReplies(qsizetype count, int timeoutMs) {
    return QTest::qWaitFor([&] { return replies_.size() >= count; }, timeoutMs);
}

namespace {

// The draft's keys: the digits as one number divided by the spaces.
const QByteArray kKey1 = "1 2";        // 12 / 1
const QByteArray kKey2 = "3  4";       // 34 / 2
const QByteArray kKey3 = "abcdefgh";

QByteArray expectedAnswer() {
    QByteArray challenge;
    for (quint32 value : {12u, 17u})
        for (int shift = 24; shift >= 0; shift -= 8) challenge += char((value >> shift) & 0xFF);
    return QCryptographicHash::hash(challenge + kKey3, QCryptographicHash::Md5);
}

} // namespace

Draft76Client::Draft76Client(quint16 port) {
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { received(); });
    socket_.connectToHost(QHostAddress::LocalHost, port);
    if (!socket_.waitForConnected(10000)) return;
    socket_.write("GET /print HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                  "\r\nConnection: Upgrade\r\nUpgrade: WebSocket\r\nOrigin: http://127.0.0.1\r\n"
                  "Sec-WebSocket-Key1: " + kKey1 + "\r\nSec-WebSocket-Key2: " + kKey2 + "\r\n\r\n" + kKey3);
    socket_.flush();
    (void)QTest::qWaitFor([this] { return handshaken_; }, 10000);
}

void Draft76Client::received() {
    buffer_ += socket_.readAll();
    if (!handshaken_) {
        const qsizetype end = buffer_.indexOf("\r\n\r\n");
        if (end < 0 || buffer_.size() < end + 4 + 16) return;
        handshaken_ = buffer_.mid(end + 4, 16) == expectedAnswer();
        buffer_.remove(0, end + 4 + 16);
    }
    for (;;) {
        if (buffer_.isEmpty() || buffer_.at(0) != '\x00') return;
        const qsizetype end = buffer_.indexOf('\xFF');
        if (end < 0) return;
        replies_ << QString::fromUtf8(buffer_.mid(1, end - 1));
        buffer_.remove(0, end + 1);
    }
}

void Draft76Client::send(const QString& text) {
    socket_.write('\x00' + text.toUtf8() + '\xFF');
    socket_.flush();
}

bool Draft76Client::waitForReplies(qsizetype count, int timeoutMs) {
    return QTest::qWaitFor([&] { return replies_.size() >= count; }, timeoutMs);
}

} // namespace jx::test
