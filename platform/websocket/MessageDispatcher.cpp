#include "platform/websocket/MessageDispatcher.h"

#include "platform/core/Exception.h"
#include "platform/websocket/Connection.h"

#include <vector>


namespace jx::websocket {

MessageDispatcher::MessageDispatcher(QObject* parent) : QObject(parent) {
    deliverTimer_.setSingleShot(true);
    deliverTimer_.setInterval(0);
    connect(&deliverTimer_, &QTimer::timeout, this, &MessageDispatcher::deliverWaiting);
}

MessageDispatcher::~MessageDispatcher() { *alive_ = false; }

void MessageDispatcher::post(std::shared_ptr<Connection> connection, QString text) {
    const qint64 bytes = bytesOf(text);
    heldBytes_ += bytes;
    heldByConnection_[connection.get()] += bytes;
    queue_.push_back({std::move(connection), std::move(text)});
    if (!delivering_) schedule();
}

void MessageDispatcher::clear() {
    queue_.clear();
    heldBytes_ = 0;
    heldByConnection_.clear();
}

qint64 MessageDispatcher::heldBytes(const Connection& connection) const {
    const auto found = heldByConnection_.find(&connection);
    return found == heldByConnection_.end() ? 0 : found->second;
}

void MessageDispatcher::schedule() {
    // Never from inside the socket's own signal: the handler may open a
    // modal loop, and the socket must be free to go on reading meanwhile.
    if (!deliverTimer_.isActive()) deliverTimer_.start();
}

void MessageDispatcher::deliverWaiting() {
    // Every message waiting, one after the other in this pass: the texts of
    // one read are answered together, and the answers leave together.
    std::vector<std::shared_ptr<Connection>> answered;
    while (!delivering_ && !queue_.empty()) {
        Pending next = std::move(queue_.front());
        queue_.pop_front();
        const qint64 bytes = bytesOf(next.text);
        heldBytes_ -= bytes;
        if (const auto held = heldByConnection_.find(next.connection.get());
            held != heldByConnection_.end() && (held->second -= bytes) <= 0)
            heldByConnection_.erase(held);

        delivering_ = true;
        const auto alive = alive_;
        const Handler handler = handler_;  // the dispatcher may go while it runs
        QString failure;
        try {
            if (handler) handler(*next.connection, next.text);
        } catch (const std::exception& e) {
            failure = messageOf(e);
        } catch (...) {
            failure = QStringLiteral("unknown error in the message handler");
        }
        if (!*alive) return;
        delivering_ = false;

        if (!failure.isEmpty() && failureHandler_) {
            failureHandler_(*next.connection, failure);
            if (!*alive) return;
        }
        if (answered.empty() || answered.back() != next.connection) answered.push_back(std::move(next.connection));
    }
    for (const auto& connection : answered) connection->flushWrites();
}

} // namespace jx::websocket
