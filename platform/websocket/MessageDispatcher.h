#pragma once
// Hands text messages to the message handler one at a time, in arrival
// order, on the thread the dispatcher lives in. While the handler runs (also
// inside a modal loop it opens: a preview, a designer, a message box) no
// further message is handed over; they wait and follow once it returns.
// Everything else the event loop does goes on meanwhile.
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>

namespace jx::websocket {

class Connection;

class MessageDispatcher : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(Connection&, const QString&)>;
    // Told about an exception that escaped the handler; delivery goes on.
    using FailureHandler = std::function<void(Connection&, const QString&)>;

    explicit MessageDispatcher(QObject* parent = nullptr);
    ~MessageDispatcher() override;

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    void setFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }

    void post(std::shared_ptr<Connection> connection, QString text);
    // Drops the messages still waiting (server stop).
    void clear();

    bool isDelivering() const { return delivering_; }
    std::size_t waiting() const { return queue_.size(); }
    // Memory the waiting texts hold, in all and of one connection.
    qint64 heldBytes() const { return heldBytes_; }
    qint64 heldBytes(const Connection& connection) const;
    static qint64 bytesOf(const QString& text) { return qint64(text.size()) * qint64(sizeof(QChar)); }

private:
    void schedule();
    void deliverWaiting();

    struct Pending {
        std::shared_ptr<Connection> connection;
        QString text;
    };
    std::deque<Pending> queue_;
    qint64 heldBytes_ = 0;
    std::unordered_map<const Connection*, qint64> heldByConnection_;
    Handler handler_;
    FailureHandler failureHandler_;
    bool delivering_ = false;
    // Fires on the next pass of the event loop. A zero timer rather than a
    // posted call: posting wakes the loop through a system call each time.
    QTimer deliverTimer_;
    // Cleared when the dispatcher goes, also from inside the handler (the
    // owner of the server may be closed by a message).
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace jx::websocket
